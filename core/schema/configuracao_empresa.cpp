/*
 * Moves the company's settings between three forms: the documented text file, typed values in
 * memory, and the rows of CONTROLE, CFOP and FPGTO. Reading goes line by line through a parser
 * that checks each value against the catalogue column and the ranges kept here, so the step that
 * writes to the database receives typed values. Writing the text goes through one builder, fed
 * either from the seed files or from a database. The descriptions of the CONTROLE columns, loaded
 * once from controle.csv, tie it together: their order is also the column order of the selects on
 * that table. Mistakes in the user's input throw ErroConfiguracao, while faults in the catalogue
 * or the layout of the seed files throw ErroBanco.
 */
#include "core/schema/configuracao_empresa.h"

#include "core/db/conexao.h"
#include "core/db/transacao.h"
#include "core/schema/catalogo.h"
#include "core/schema/semente.h"

#include <QDate>
#include <QFile>
#include <QHash>
#include <QRegularExpression>
#include <QSet>

#include <limits>
#include <map>

namespace vx::schema {

// The message is kept twice: as UTF-8 for callers that only know std::exception and its what(),
// and as the QString that LeAjustes and the command read back without a conversion.
ErroConfiguracao::ErroConfiguracao(const QString &mensagem)
    : std::runtime_error(mensagem.toStdString()), mensagem_(mensagem)
{
}

// Only a "|" makes a closed list: "Sim|Não" gives two choices, while a text without it gives an
// empty list. valorControle then checks by column type, and textoValores prints the text as it
// stands.
QStringList DescricaoControle::lista() const
{
    return valores.contains(QLatin1Char('|')) ? valores.split(QLatin1Char('|')) : QStringList();
}

namespace {

const QString SecaoControle = QStringLiteral("CONTROLE");
const QString SecaoCfop = QStringLiteral("CFOP");
const QString SecaoFpgto = QStringLiteral("FPGTO");

// Being noreturn, it lets the functions below end on a refusal without a dummy return value. An
// empty `onde` leaves out the "place: " prefix.
[[noreturn]] void recusaConfig(const QString &onde, const QString &porque)
{
    throw ErroConfiguracao(onde.isEmpty() ? porque : onde + QStringLiteral(": ") + porque);
}

// A table or column absent from the catalogue is no mistake in the user's file, so it is reported
// as ErroBanco and not as ErroConfiguracao.
const Tabela &tabelaConfig(const QString &nome)
{
    const Tabela *t = TabelaDoCatalogo(nome);
    if (!t)
        throw vx::db::ErroBanco(QStringLiteral("Tabela %1 fora do catálogo.").arg(nome));
    return *t;
}

const Coluna &colunaConfig(const QString &tab, const QString &col)
{
    const Coluna *c = tabelaConfig(tab).coluna(col);
    if (!c)
        throw vx::db::ErroBanco(QStringLiteral("Coluna %1.%2 fora do catálogo.").arg(tab, col));
    return *c;
}

// A decimal number as the file writes it: digits, one "," or "." and at most `casas`
// decimals; no more integer digits than the column keeps.
Fixo numeroConfig(const QString &texto, int precisao, int casas, const QString &onde, const QString &nome)
{
    // The groups are sign, integer digits and decimals. The mark must have digits on both sides,
    // so "5," and ",5" are refused, and so is "1.234,56", which has two marks. "1.234" does match,
    // as 1 and three decimals, and is then stopped only where the column keeps fewer than three.
    static const QRegularExpression formato(QStringLiteral("^([+-]?)(\\d+)(?:[,.](\\d+))?$"));
    const QRegularExpressionMatch m = formato.match(texto);
    if (!m.hasMatch())
        recusaConfig(onde, QStringLiteral("%1 não é um número (\"%2\"; use a vírgula decimal, sem separador de milhar).")
                               .arg(nome, texto));
    // Excess decimals are refused, not rounded: with two decimals allowed, "12,345" is an error,
    // and so is "12,340", since the digits are counted as written.
    if (m.captured(3).size() > casas)
        recusaConfig(onde, QStringLiteral("%1 aceita até %2 casa(s) decimal(is) (\"%3\").").arg(nome).arg(casas).arg(texto));
    QString inteiros = m.captured(2);
    // Leading zeros take no room in the column, so they go before the digits are counted; one
    // digit is always left, so "000" becomes "0".
    while (inteiros.size() > 1 && inteiros.startsWith(QLatin1Char('0')))
        inteiros.remove(0, 1);
    // The column's precision counts all its digits: with precision 5 and 2 decimals, 3 are left
    // for the integer part, so "0123" fits and "1234" does not.
    if (inteiros.size() > precisao - casas)
        recusaConfig(onde, QStringLiteral("%1 não cabe na configuração (\"%2\").").arg(nome, texto));
    bool ok = false;
    // The number is put together again in a single form, with a comma and at least one decimal:
    // "5" goes in as "5,0" and "+07.25" as "+7,25".
    const Fixo f = Fixo::deTexto(m.captured(1) + inteiros + QLatin1Char(',') + (m.captured(3).isEmpty() ? QStringLiteral("0") : m.captured(3)), &ok);
    if (!ok)
        recusaConfig(onde, QStringLiteral("%1 não é um número (\"%2\").").arg(nome, texto));
    return f;
}

qint64 inteiroConfig(const QString &texto, qint64 minimo, qint64 maximo, const QString &onde, const QString &nome)
{
    static const QRegularExpression formato(QStringLiteral("^[+-]?\\d+$"));
    bool ok = formato.match(texto).hasMatch();
    // toLongLong clears `ok` when the digits overflow 64 bits, so a number too long for qint64
    // gets the same refusal as one outside the limits.
    const qint64 v = ok ? texto.toLongLong(&ok) : 0;
    if (!ok || v < minimo || v > maximo)
        recusaConfig(onde, QStringLiteral("%1 deve ser um número inteiro de %2 a %3 (\"%4\").").arg(nome).arg(minimo).arg(maximo).arg(texto));
    return v;
}

// What a setting's value means bounds it beyond its column's type: counts of lines, items,
// instalments and labels start at 1, amounts and rates are never negative, percentages stop
// at 100, the decimals and digits of an issued document's amounts and number are few.
struct FaixaControle {
    const char *coluna;
    qint64 minimo;
    qint64 maximo;   // whole units (the column may keep decimals below it)
};

// Marks a range with no upper limit. It is also the largest qint64, which the integer check below
// relies on.
constexpr qint64 SemMaximo = std::numeric_limits<qint64>::max();

// A column that is not in this table is bound only by its type and, where it has one, its list of
// values. The limits are inclusive.
const FaixaControle faixasControle[] = {
    {"DFEDEC", 0, 4},          {"DFECODIGO", 0, 10},       {"DFEQTITEM", 1, 9999},      {"DFEQTDUP", 1, 999},
    {"UFIRUF", 0, SemMaximo},  {"TXPERM", 0, 100},         {"QTPARC", 1, 999},          {"PARCP", 0, 9999},
    {"PARCR", 0, 9999},        {"MDIRQTLIN", 1, 999},      {"MDIRQTCOL", 1, 999},       {"MDIRY2LIN", 1, SemMaximo},
    {"MDIRX2COL", 1, SemMaximo}, {"DIEFFDIPERC", 0, 100},  {"PAETIQQTLIN", 1, 999},     {"PAETIQQTCOL", 1, 999},
    {"PAETIQY2LIN", 1, SemMaximo}, {"PAETIQX2COL", 1, SemMaximo},
};

QString faixaEmPalavras(qint64 minimo, qint64 maximo)
{
    if (maximo == SemMaximo)
        return minimo == 0 ? QStringLiteral("não pode ser negativo") : QStringLiteral("deve ser pelo menos %1").arg(minimo);
    return QStringLiteral("vai de %1 a %2").arg(minimo).arg(maximo);
}

// The comparison is made in Fixo, without cutting the decimals off first: against a maximum of
// 100, the value 100,01 is refused. SemMaximo has to be tested apart here, so that the marker is
// not taken for a real limit.
void confereFaixa(const QString &coluna, const Fixo &valor, const QString &texto, const QString &onde)
{
    for (const FaixaControle &f : faixasControle) {
        if (coluna.compare(QLatin1String(f.coluna), Qt::CaseInsensitive) != 0)
            continue;
        if (valor < Fixo(static_cast<long long>(f.minimo)) || (f.maximo != SemMaximo && valor > Fixo(static_cast<long long>(f.maximo))))
            recusaConfig(onde, QStringLiteral("%1 %2 (\"%3\").").arg(coluna, faixaEmPalavras(f.minimo, f.maximo), texto));
        return;
    }
}

// The twin for integer columns needs no test for SemMaximo, because no qint64 is greater than it.
void confereFaixa(const QString &coluna, qint64 valor, const QString &texto, const QString &onde)
{
    for (const FaixaControle &f : faixasControle) {
        if (coluna.compare(QLatin1String(f.coluna), Qt::CaseInsensitive) != 0)
            continue;
        if (valor < f.minimo || valor > f.maximo)
            recusaConfig(onde, QStringLiteral("%1 %2 (\"%3\").").arg(coluna, faixaEmPalavras(f.minimo, f.maximo), texto));
        return;
    }
}

// A text setting is printed, stored in files and compared: no control or invisible
// formatting characters (NUL, tabs, line breaks, direction marks).
void confereTexto(const QString &nome, const QString &t, const QString &onde)
{
    // The text is walked in UTF-16 units, so a character outside the basic plane, such as an
    // emoji, is met as two surrogates and refused at the first. The message counts positions from
    // 1 and pads the code to four digits: a tab as third character is reported as U+0009 at
    // position 3.
    for (int i = 0; i < t.size(); ++i) {
        const QChar::Category c = t.at(i).category();
        if (c == QChar::Other_Control || c == QChar::Other_Format || c == QChar::Other_Surrogate
            || c == QChar::Other_NotAssigned || c == QChar::Other_PrivateUse || c == QChar::Separator_Line
            || c == QChar::Separator_Paragraph)
            recusaConfig(onde, QStringLiteral("%1 tem um caractere de controle ou invisível (U+%2 na posição %3).")
                                   .arg(nome)
                                   .arg(QString::number(t.at(i).unicode(), 16).toUpper().rightJustified(4, QLatin1Char('0')))
                                   .arg(i + 1));
    }
}

// "Não" written without its accent or in another letter case is still "Não".
QString semAcento(QString t)
{
    // Decomposition splits "ã" into "a" and a combining tilde; removing the marks and raising the
    // case then turns "não", "Nao" and "NÃO" all into "NAO". Without the decomposition the
    // accented letter would be a single character and the pattern would find nothing to remove.
    t = t.normalized(QString::NormalizationForm_D);
    t.remove(QRegularExpression(QStringLiteral("\\p{Mn}")));
    return t.toUpper();
}

// The value of a CONTROLE column as the file writes it, checked and typed for the column.
QVariant valorControle(const DescricaoControle &d, const QString &texto, const QString &onde)
{
    const Coluna &col = colunaConfig(SecaoControle, d.coluna);
    const QString t = texto.trimmed();
    // An empty value is accepted for a column of whatever type, before lists and ranges are looked
    // at. It becomes an invalid QVariant, which AplicaConfiguracao treats as null.
    if (t.isEmpty())
        return QVariant();
    const QStringList lista = d.lista();
    if (!lista.isEmpty()) {
        // What is returned is the spelling of the list and not that of the file: "nao" is stored
        // as "Não", so code that compares the stored text finds the exact word.
        for (const QString &v : lista)
            if (semAcento(v) == semAcento(t))
                return v;
        recusaConfig(onde, QStringLiteral("%1 aceita %2 (\"%3\").").arg(d.coluna, lista.join(QStringLiteral(", ")), t));
    }
    switch (col.tipo) {
    case TipoColuna::VarChar:
    case TipoColuna::Char:
        if (t.size() > col.tamanho)
            recusaConfig(onde, QStringLiteral("%1 aceita até %2 caracteres.").arg(d.coluna).arg(col.tamanho));
        confereTexto(d.coluna, t, onde);
        return t;
    case TipoColuna::Integer:
    case TipoColuna::SmallInt:
    case TipoColuna::BigInt: {
        // Two checks follow each other: first what the column type can hold, then what the setting
        // may mean. For a SmallInt listed with 1 to 999, "40000" fails on the type and "1000" on
        // the range, each with its own message.
        const qint64 minimo = col.tipo == TipoColuna::Integer ? -2147483647LL - 1
                              : col.tipo == TipoColuna::SmallInt ? -32768
                                                                 : std::numeric_limits<qint64>::min();
        const qint64 maximo = col.tipo == TipoColuna::Integer ? 2147483647LL
                              : col.tipo == TipoColuna::SmallInt ? 32767
                                                                 : std::numeric_limits<qint64>::max();
        const qint64 v = inteiroConfig(t, minimo, maximo, onde, d.coluna);
        confereFaixa(d.coluna, v, t, onde);
        return v;
    }
    case TipoColuna::Numeric: {
        const Fixo v = numeroConfig(t, col.precisao, col.escala, onde, d.coluna);
        confereFaixa(d.coluna, v, t, onde);
        return QVariant::fromValue(v);
    }
    case TipoColuna::Date: {
        // The date has to exist in the calendar as well as fit the format: "31/02/2024" gives an
        // invalid QDate and is refused.
        const QDate data = QDate::fromString(t, QStringLiteral("dd/MM/yyyy"));
        if (!data.isValid())
            recusaConfig(onde, QStringLiteral("%1 é uma data dd/mm/aaaa (\"%2\").").arg(d.coluna, t));
        return data;
    }
    default:
        return t;
    }
}

// The reference points into the static vector of DescricoesControle, so it stays valid after the
// return. Letter case is ignored here, and callers go on with the name as `d.coluna` spells it.
const DescricaoControle &descricaoDe(const QString &coluna, const QString &onde)
{
    for (const DescricaoControle &d : DescricoesControle())
        if (d.coluna.compare(coluna, Qt::CaseInsensitive) == 0)
            return d;
    recusaConfig(onde, QStringLiteral("%1 não é uma configuração da tabela CONTROLE.").arg(coluna));
}

// "20,00; 12,00": the two rates of a CFOP.
ConfiguracaoEmpresa::Cfop cfopDaLinha(const QString &chave, const QString &valor, const QString &onde)
{
    // The key must be written with its dot, as in "5.101"; "5101" is refused, because the code is
    // later looked up in the table exactly as written.
    static const QRegularExpression formatoCodigo(QStringLiteral("^\\d\\.\\d{3}$"));
    if (!formatoCodigo.match(chave).hasMatch())
        recusaConfig(onde, QStringLiteral("\"%1\" não é um código de CFOP (9.999).").arg(chave));
    // The parts are separated by ";" because the comma is already the decimal mark. A missing or
    // extra part is refused, never filled in.
    const QStringList partes = valor.split(QLatin1Char(';'));
    if (partes.size() != 2)
        recusaConfig(onde, QStringLiteral("o CFOP %1 leva duas alíquotas: \"pessoa jurídica; pessoa física\".").arg(chave));
    // Both rates are checked with the precision and scale of ALIQPJ.
    const Coluna &c = colunaConfig(SecaoCfop, QStringLiteral("ALIQPJ"));
    ConfiguracaoEmpresa::Cfop r;
    r.codigo = chave;
    r.aliqPJ = numeroConfig(partes[0].trimmed(), c.precisao, c.escala, onde, QStringLiteral("A alíquota PJ"));
    r.aliqPF = numeroConfig(partes[1].trimmed(), c.precisao, c.escala, onde, QStringLiteral("A alíquota PF"));
    for (const Fixo &a : {r.aliqPJ, r.aliqPF})
        if (a < Fixo() || a > Fixo(100))
            recusaConfig(onde, QStringLiteral("uma alíquota vai de 0 a 100."));
    return r;
}

// "2; 30; 30; 0,00; 0,00": instalments, days to the first, days between, rates.
ConfiguracaoEmpresa::FormaPgto formaDaLinha(const QString &chave, const QString &valor, const QString &onde)
{
    // The key of the line is the description itself, so its limit comes from the DESCR column. An
    // empty key, as in "= 1; 0; 0; 0; 0", is refused here.
    const Coluna &descr = colunaConfig(SecaoFpgto, QStringLiteral("DESCR"));
    if (chave.isEmpty() || chave.size() > descr.tamanho)
        recusaConfig(onde, QStringLiteral("a descrição da forma de pagamento tem de 1 a %1 caracteres.").arg(descr.tamanho));
    const QStringList partes = valor.split(QLatin1Char(';'));
    if (partes.size() != 5)
        recusaConfig(onde, QStringLiteral("a forma de pagamento leva cinco valores: \"parcelas; dias até a 1ª; dias entre as outras; "
                                          "taxa de financiamento; comissão\"."));
    // The precision and scale of TXFINANC serve for the commission too.
    const Coluna &tx = colunaConfig(SecaoFpgto, QStringLiteral("TXFINANC"));
    ConfiguracaoEmpresa::FormaPgto f;
    f.descr = chave;
    confereTexto(QStringLiteral("A descrição da forma de pagamento"), chave, onde);
    // The limits are the ones that faixasControle gives to QTPARC, PARCP and PARCR, and they fit
    // an int, so the casts lose nothing.
    f.qtParc = int(inteiroConfig(partes[0].trimmed(), 1, 999, onde, QStringLiteral("O número de parcelas")));
    f.parcP = int(inteiroConfig(partes[1].trimmed(), 0, 9999, onde, QStringLiteral("Os dias até a 1ª parcela")));
    f.parcR = int(inteiroConfig(partes[2].trimmed(), 0, 9999, onde, QStringLiteral("Os dias entre as parcelas")));
    f.txFinanc = numeroConfig(partes[3].trimmed(), tx.precisao, tx.escala, onde, QStringLiteral("A taxa de financiamento"));
    f.comiss = numeroConfig(partes[4].trimmed(), tx.precisao, tx.escala, onde, QStringLiteral("A comissão"));
    // The financing rate has no upper limit besides the digits of its column, while the commission
    // below stops at 100.
    if (f.txFinanc < Fixo())
        recusaConfig(onde, QStringLiteral("a taxa de financiamento não pode ser negativa (\"%1\").").arg(partes[3].trimmed()));
    if (f.comiss < Fixo() || f.comiss > Fixo(100))
        recusaConfig(onde, QStringLiteral("a comissão vai de 0 a 100 (\"%1\").").arg(partes[4].trimmed()));
    return f;
}

// --- the documented text ----------------------------------------------------------------

// A comment paragraph cut at about 92 columns ("# " first, "#   " after).
void comenta(QStringList &linhas, const QString &texto, const QString &prefixo = QStringLiteral("# "),
             const QString &seguinte = QStringLiteral("#     "))
{
    // Words are never cut: one longer than the width gets a line to itself and overruns it. The
    // prefix counts towards the 92 columns, and `vazia` keeps a space from being added between the
    // prefix and the first word.
    const int largura = 92;
    QString atual = prefixo;
    bool vazia = true;
    for (const QString &palavra : texto.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
        if (!vazia && atual.size() + 1 + palavra.size() > largura) {
            linhas << atual;
            atual = seguinte;
            vazia = true;
        }
        if (!vazia)
            atual += QLatin1Char(' ');
        atual += palavra;
        vazia = false;
    }
    linhas << atual;
}

QString textoValores(const DescricaoControle &d)
{
    const QStringList lista = d.lista();
    if (lista.isEmpty())
        return d.valores;
    QStringList entre;
    for (const QString &v : lista)
        entre << QLatin1Char('"') + v + QLatin1Char('"');
    // The last choice is joined with "ou": three values come out as "A", "B" ou "C", each in its
    // quotes. A list from lista() has at least two entries, so there is one to take and something
    // left to join.
    const QString ultimo = entre.takeLast();
    return entre.join(QStringLiteral(", ")) + QStringLiteral(" ou ") + ultimo;
}

// What the text shows for a CFOP: the code and rates that go on its line, and the description,
// which is printed only in the comment above it.
struct CfopTexto {
    QString codigo, descr;
    Fixo aliqPJ, aliqPF;
};

QString cabecalhoConfig()
{
    return QStringLiteral(
        "# Configurações da empresa do Vorelix.\n"
        "#\n"
        "# Um banco novo é criado com elas por\n"
        "#     build/bin/vorelix-newdb CAMINHO/VORELIX.FDB --configuracao ESTE_ARQUIVO\n"
        "# (o ./run.sh faz isso na primeira execução).  Num banco que já existe, com o programa\n"
        "# aberto ou fechado, elas são gravadas numa só transação por\n"
        "#     build/bin/vorelix-config CAMINHO/VORELIX.FDB --aplica ESTE_ARQUIVO\n"
        "# e o programa aberto as lê no próximo login (Arquivo > Efetuar Logoff de Usuário).\n"
        "# \"vorelix-config CAMINHO/VORELIX.FDB\" mostra as configurações do banco neste mesmo\n"
        "# formato; \"vorelix-config CAMINHO/VORELIX.FDB UFIRUF=6,0297 LOTE=Sim\" altera só as citadas.\n"
        "#\n"
        "# Uma configuração por linha, \"NOME = valor\"; as linhas começadas por \"#\" são comentários.\n"
        "# Números com vírgula decimal, sem separador de milhar; datas dd/mm/aaaa; um valor vazio\n"
        "# deixa a configuração vazia.  O que o arquivo não cita fica como está no banco (num banco\n"
        "# novo: o padrão indicado em cada configuração).\n");
}

// Both producers of the text, the one for a new company and the one for an existing database, end
// here, so their output has the same layout, the one LeConfiguracao reads. A change to how a line
// is written must be matched in cfopDaLinha, formaDaLinha or valorControle.
QString montaTexto(const QString &apresentacao, const std::map<QString, QVariant> &controle,
                   const std::vector<CfopTexto> &cfops, const std::vector<ConfiguracaoEmpresa::FormaPgto> &formas)
{
    QStringList l;
    l << cabecalhoConfig() + apresentacao;
    l << QStringLiteral("[CONTROLE]");
    comenta(l, QStringLiteral("As configurações do programa (a linha da tabela CONTROLE).  Para cada uma: o que faz, os valores "
                              "que aceita e o padrão de um banco criado sem este arquivo.  As que o programa grava sozinho, e "
                              "as que ele não usa, ficam comentadas: tire o \"#\" só para trocar o valor delas."),
            QStringLiteral("# "), QStringLiteral("# "));
    for (const DescricaoControle &d : DescricoesControle()) {
        l << QString();
        comenta(l, d.coluna + QStringLiteral(": ") + d.significado);
        QString rodape = QStringLiteral("valores: ") + textoValores(d) + QStringLiteral(".  Padrão: ");
        // The default shown is always `padrao`, that of a database created without a file, even
        // when the value on the line below comes from `empresaNova` or from a database.
        const QString padrao = TextoDoValor(SecaoControle, d.coluna, d.padrao);
        rodape += padrao.isEmpty() ? QStringLiteral("vazio.") : padrao + QLatin1Char('.');
        if (d.uso == QLatin1String("programa"))
            rodape += QStringLiteral("  Gravada pelo programa.");
        else if (d.uso == QLatin1String("sem uso"))
            rodape += QStringLiteral("  Sem uso.");
        comenta(l, rodape, QStringLiteral("#     "));
        // A column absent from the map is printed like an empty one, as "NAME =". Read back, such
        // a line sets the column to null, which is different from leaving it out.
        const auto it = controle.find(d.coluna);
        const QString valor = it == controle.end() ? QString() : TextoDoValor(SecaoControle, d.coluna, it->second);
        const QString linha = valor.isEmpty() ? d.coluna + QStringLiteral(" =") : d.coluna + QStringLiteral(" = ") + valor;
        // Only settings meant for the user become live lines. The others are written behind "#",
        // so applying the text back leaves those columns alone until someone removes the sign.
        l << (d.uso == QLatin1String("configuracao") ? linha : QStringLiteral("# ") + linha);
    }
    l << QString() << QString() << QStringLiteral("[CFOP]");
    comenta(l, QStringLiteral("Os CFOPs que a empresa usa, com as alíquotas de ICMS (%) propostas nos documentos: \"código = "
                              "alíquota para pessoa jurídica; alíquota para pessoa física\".  Só os CFOPs em uso aparecem na "
                              "lista de CFOP dos documentos fiscais; um CFOP citado aqui passa a ser usado, os outros do "
                              "cadastro ficam como estão e podem ser marcados depois em Outros > Escrituração Fiscal > "
                              "CFOP... (\"Utilizar CFOP\")."),
            QStringLiteral("# "), QStringLiteral("# "));
    for (const CfopTexto &c : cfops) {
        l << QString();
        comenta(l, c.codigo + QLatin1Char(' ') + c.descr);
        l << QStringLiteral("%1 = %2; %3").arg(c.codigo, c.aliqPJ.paraTexto(2), c.aliqPF.paraTexto(2));
    }
    l << QString() << QString() << QStringLiteral("[FPGTO]");
    comenta(l, QStringLiteral("As formas de pagamento dos pedidos: \"descrição = parcelas; dias até a 1ª parcela; dias entre as "
                              "outras; taxa de financiamento (%); comissão (%)\".  Uma forma é achada pela descrição, como no "
                              "cadastro Outros > Configuração > Forma Pgto.: a que existe é alterada, a que falta é incluída, "
                              "as que o arquivo não cita ficam como estão.  \"À VISTA\" é a forma padrão (código 1)."),
            QStringLiteral("# "), QStringLiteral("# "));
    l << QString();
    for (const ConfiguracaoEmpresa::FormaPgto &f : formas)
        l << QStringLiteral("%1 = %2; %3; %4; %5; %6")
                 .arg(f.descr)
                 .arg(f.qtParc)
                 .arg(f.parcP)
                 .arg(f.parcR)
                 .arg(f.txFinanc.paraTexto(2), f.comiss.paraTexto(2));
    return l.join(QLatin1Char('\n')) + QLatin1Char('\n');
}

// The names come in the order of DescricoesControle, so field i of a row selected with them
// belongs to description i. TextoConfiguracao and AplicaConfiguracao both depend on this.
QString colunasControle()
{
    QStringList nomes;
    for (const DescricaoControle &d : DescricoesControle())
        nomes << d.coluna;
    return nomes.join(QStringLiteral(", "));
}

} // namespace

// The list is built on the first call and kept for the life of the program. If building throws,
// the static stays uninitialised and the next call tries again.
const std::vector<DescricaoControle> &DescricoesControle()
{
    static const std::vector<DescricaoControle> todas = [] {
        const Tabela &t = tabelaConfig(SecaoControle);
        const ArquivoSemente dados = LeArquivoSemente(QStringLiteral("controle.csv"));
        std::map<QString, QStringList> porColuna;
        int n = 1;
        for (const QStringList &campos : dados.linhas) {
            ++n;
            const QString onde = QStringLiteral("controle.csv, linha %1").arg(n);
            if (campos.size() != 6)
                throw vx::db::ErroBanco(onde + QStringLiteral(": esperados coluna, padrão, empresa nova, uso, valores e significado"));
            const QString nome = campos[0].trimmed().toUpper();
            if (!t.coluna(nome))
                throw vx::db::ErroBanco(onde + QStringLiteral(": coluna desconhecida ") + nome);
            // emplace does not replace an existing entry; its `second` is false for a repeated
            // column, which is reported instead of letting one description hide the other.
            if (!porColuna.emplace(nome, campos).second)
                throw vx::db::ErroBanco(onde + QStringLiteral(": coluna repetida ") + nome);
        }
        std::vector<DescricaoControle> r;
        // The result follows the catalogue's order, not that of the file, and a column without a
        // description is an error. A column added to CONTROLE therefore needs its row in
        // controle.csv before this function works again.
        for (const Coluna &c : t.colunas) {
            const auto it = porColuna.find(c.nome);
            if (it == porColuna.end())
                throw vx::db::ErroBanco(QStringLiteral("controle.csv não descreve a coluna ") + c.nome);
            const QStringList &f = it->second;
            DescricaoControle d;
            d.coluna = c.nome;
            const QString onde = QStringLiteral("controle.csv, ") + c.nome;
            d.padrao = ValorSemente(c, f[1], onde);
            d.empresaNova = ValorSemente(c, f[2], onde);
            d.uso = f[3].trimmed();
            d.valores = f[4].trimmed();
            d.significado = f[5].trimmed();
            r.push_back(d);
        }
        return r;
    }();
    return todas;
}

// The inverse of valorControle for display: null gives an empty text, and a number gets as many
// decimals as its column, so 6,5 in a column of scale 4 reads "6,5000". AplicaConfiguracao
// compares old and new values in this form.
QString TextoDoValor(const QString &tabelaNome, const QString &coluna, const QVariant &valor)
{
    if (!valor.isValid() || valor.isNull())
        return QString();
    const Coluna &c = colunaConfig(tabelaNome, coluna);
    switch (c.tipo) {
    case TipoColuna::Numeric:
        return FixoDe(valor).paraTexto(c.escala);
    case TipoColuna::Date:
        return valor.toDate().toString(QStringLiteral("dd/MM/yyyy"));
    case TipoColuna::Char:
        // CHAR columns come back filled with blanks.
        return valor.toString().trimmed();
    default:
        return valor.toString();
    }
}

// One pass over the lines, with the current section as the only context. The first mistake throws,
// so a caller gets either a wholly checked configuration or none. `origem` is used only to say
// where a mistake is.
ConfiguracaoEmpresa LeConfiguracao(const QString &texto, const QString &origem)
{
    ConfiguracaoEmpresa cfg;
    QString secao;
    QSet<QString> vistos;
    const QStringList linhas = texto.split(QLatin1Char('\n'));
    for (int i = 0; i < linhas.size(); ++i) {
        QString linha = linhas[i];
        if (linha.endsWith(QLatin1Char('\r')))
            linha.chop(1);
        // A byte order mark can only stand at the very start. If it stayed, a first line such as
        // "[CONTROLE]" would no longer begin with "[" and would be taken for a setting.
        if (i == 0 && linha.startsWith(QChar(0xFEFF)))
            linha.remove(0, 1);
        linha = linha.trimmed();
        const QString onde = QStringLiteral("%1, linha %2").arg(origem).arg(i + 1);
        if (linha.isEmpty() || linha.startsWith(QLatin1Char('#')) || linha.startsWith(QLatin1Char(';')))
            continue;
        if (linha.startsWith(QLatin1Char('['))) {
            if (!linha.endsWith(QLatin1Char(']')))
                recusaConfig(onde, QStringLiteral("seção sem \"]\"."));
            // Section names are accepted in either letter case, and a section may be opened again
            // further down; its lines are simply added to the earlier ones.
            secao = linha.mid(1, linha.size() - 2).trimmed().toUpper();
            if (secao != SecaoControle && secao != SecaoCfop && secao != SecaoFpgto)
                recusaConfig(onde, QStringLiteral("seção desconhecida [%1]; as seções são [CONTROLE], [CFOP] e [FPGTO].").arg(secao));
            continue;
        }
        // The line is split at its first "=", so a value may contain the sign but a key, such as a
        // payment description, may not.
        const int igual = linha.indexOf(QLatin1Char('='));
        if (igual < 0)
            recusaConfig(onde, QStringLiteral("falta o \"=\" em \"%1\".").arg(linha));
        if (secao.isEmpty())
            recusaConfig(onde, QStringLiteral("configuração antes de qualquer seção ([CONTROLE], [CFOP] ou [FPGTO])."));
        const QString chave = linha.left(igual).trimmed();
        const QString valor = linha.mid(igual + 1).trimmed();
        // The mark carries the section, so a name may occur once in each. Raising the case makes
        // "À vista" and "À VISTA" the same key, in line with the upper() search that
        // AplicaConfiguracao does in FPGTO.
        const QString marca = secao + QLatin1Char('/') + chave.toUpper();
        if (vistos.contains(marca))
            recusaConfig(onde, QStringLiteral("%1 aparece mais de uma vez em [%2].").arg(chave, secao));
        vistos.insert(marca);
        if (secao == SecaoControle) {
            const DescricaoControle &d = descricaoDe(chave, onde);
            // The name stored is the catalogue's and not the one typed: AplicaConfiguracao looks
            // it up with an exact comparison and puts it in the SQL.
            cfg.controle.push_back({d.coluna, valorControle(d, valor, onde)});
        } else if (secao == SecaoCfop) {
            cfg.cfops.push_back(cfopDaLinha(chave, valor, onde));
        } else {
            cfg.formas.push_back(formaDaLinha(chave, valor, onde));
        }
    }
    return cfg;
}

ConfiguracaoEmpresa LeArquivoConfiguracao(const QString &caminho)
{
    QFile f(caminho);
    if (!f.open(QIODevice::ReadOnly))
        throw ErroConfiguracao(QStringLiteral("Não foi possível ler o arquivo de configurações %1: %2").arg(caminho, f.errorString()));
    const QByteArray bytes = f.readAll();
    const QString texto = QString::fromUtf8(bytes);
    // fromUtf8 does not fail on bad bytes but puts U+FFFD in their place, so finding that
    // character shows a file in another encoding. Otherwise accented words would be stored
    // damaged.
    if (texto.contains(QChar::ReplacementCharacter))
        throw ErroConfiguracao(QStringLiteral("O arquivo de configurações %1 não está em UTF-8.").arg(caminho));
    return LeConfiguracao(texto, caminho);
}

// Settings from a command line are made into a small [CONTROLE] text and read by the same parser,
// so they obey the same checks, including the refusal of a column named twice.
ConfiguracaoEmpresa LeAjustes(const QStringList &ajustes)
{
    QString texto = QStringLiteral("[CONTROLE]\n");
    for (const QString &a : ajustes) {
        if (!a.contains(QLatin1Char('=')))
            throw ErroConfiguracao(QStringLiteral("\"%1\" não é uma configuração COLUNA=valor.").arg(a));
        // Each setting must remain one line of the text: with a line break inside, its remainder
        // would be read as a line of its own, possibly as another section.
        if (a.contains(QLatin1Char('\n')))
            throw ErroConfiguracao(QStringLiteral("\"%1\": uma configuração não tem quebra de linha.").arg(a));
        texto += a + QLatin1Char('\n');
    }
    try {
        return LeConfiguracao(texto, QString());
    } catch (const ErroConfiguracao &e) {
        // Lines of the made-up text mean nothing to the user: the setting names itself.
        QString m = e.mensagem();
        // With an empty origin the messages begin with ", linha 2: "; the pattern takes off just
        // that start and keeps the rest.
        m.remove(QRegularExpression(QStringLiteral("^, linha \\d+: ")));
        throw ErroConfiguracao(m);
    }
}

QString TextoEmpresaNova()
{
    std::map<QString, QVariant> controle;
    // `empresaNova` is the suggestion for a company that is starting, and can differ from
    // `padrao`, which the comment lines still show as the default.
    for (const DescricaoControle &d : DescricoesControle())
        controle[d.coluna] = d.empresaNova;

    // Descriptions by code, taken from the full CFOP register, since empresa_nova_cfop.csv has
    // only codes and rates.
    QHash<QString, QString> descricoes;
    for (const QStringList &l : LeArquivoSemente(QStringLiteral("cfop.csv")).linhas)
        if (l.size() >= 2)
            descricoes.insert(l[0].trimmed(), l[1].trimmed());
    std::vector<CfopTexto> cfops;
    const ArquivoSemente cf = LeArquivoSemente(QStringLiteral("empresa_nova_cfop.csv"));
    int n = 1;
    for (const QStringList &l : cf.linhas) {
        const QString onde = QStringLiteral("empresa_nova_cfop.csv, linha %1").arg(++n);
        if (l.size() != 3)
            throw vx::db::ErroBanco(onde + QStringLiteral(": esperados código e duas alíquotas"));
        // The two rate fields are joined into the form "20,00;12,00" so that the seed row goes
        // through the same parser, with the same checks, as a line of the user's file.
        const ConfiguracaoEmpresa::Cfop c = cfopDaLinha(l[0].trimmed(), l[1] + QLatin1Char(';') + l[2], onde);
        if (!descricoes.contains(c.codigo))
            throw vx::db::ErroBanco(onde + QStringLiteral(": CFOP fora do cadastro ") + c.codigo);
        cfops.push_back({c.codigo, descricoes.value(c.codigo), c.aliqPJ, c.aliqPF});
    }
    std::vector<ConfiguracaoEmpresa::FormaPgto> formas;
    const ArquivoSemente fp = LeArquivoSemente(QStringLiteral("empresa_nova_fpgto.csv"));
    n = 1;
    for (const QStringList &l : fp.linhas) {
        const QString onde = QStringLiteral("empresa_nova_fpgto.csv, linha %1").arg(++n);
        if (l.size() != 6)
            throw vx::db::ErroBanco(onde + QStringLiteral(": esperados descrição e cinco valores"));
        // The five fields after the description are joined with ";" for the same reason:
        // formaDaLinha then sees what it would see in a file.
        formas.push_back(formaDaLinha(l[0].trimmed(), QStringList(l.mid(1)).join(QLatin1Char(';')), onde));
    }
    const QString apresentacao = QStringLiteral(
        "#\n"
        "# Os valores abaixo servem a uma fábrica de calçados do Ceará que começa: a UFIRCE do ano,\n"
        "# a produção por lotes, os CFOPs de costume com as alíquotas de ICMS do Ceará (20% nas\n"
        "# operações internas, 12% nas interestaduais) e algumas formas de pagamento.  Confira com\n"
        "# o contador a UFIR, as alíquotas e o regime de recolhimento antes do primeiro documento.\n");
    return montaTexto(apresentacao, controle, cfops, formas);
}

QString TextoConfiguracao(db::Conexao &con)
{
    std::map<QString, QVariant> controle;
    const auto linha = con.linhas(QStringLiteral("select %1 from CONTROLE").arg(colunasControle()));
    // Without a row in CONTROLE the map stays empty, and the text still lists the settings, with
    // no values. The loop stops at the shorter of the descriptions and the row.
    if (!linha.empty()) {
        const auto &ds = DescricoesControle();
        for (size_t i = 0; i < ds.size() && int(i) < linha.front().size(); ++i)
            controle[ds[i].coluna] = linha.front()[int(i)];
    }
    std::vector<CfopTexto> cfops;
    // Only the CFOPs in use are written. Those left out are not switched off when the text is
    // applied, because applying it never clears UTIL.
    for (const QVariantList &l : con.linhas(QStringLiteral("select CODIGO, DESCR, ALIQPJ, ALIQPF from CFOP where FLAG <> 3 "
                                                            "and UTIL = 'Sim' order by CODIGO")))
        cfops.push_back({l[0].toString().trimmed(), l[1].toString().trimmed(), FixoDe(l[2]), FixoDe(l[3])});
    std::vector<ConfiguracaoEmpresa::FormaPgto> formas;
    for (const QVariantList &l : con.linhas(QStringLiteral("select DESCR, QTPARC, PARCP, PARCR, TXFINANC, COMISS from FPGTO "
                                                            "where FLAG <> 3 order by CODIGO"))) {
        ConfiguracaoEmpresa::FormaPgto f;
        f.descr = l[0].toString();
        f.qtParc = l[1].toInt();
        f.parcP = l[2].toInt();
        f.parcR = l[3].toInt();
        f.txFinanc = FixoDe(l[4]);
        f.comiss = FixoDe(l[5]);
        formas.push_back(f);
    }
    const QString apresentacao = QStringLiteral("#\n# Estas são as configurações gravadas no banco %1.\n").arg(con.caminho());
    return montaTexto(apresentacao, controle, cfops, formas);
}

// Writes the settings in one transaction and returns one line for each change made, or an empty
// list if the database already had them all. Rows that already match are not written. An exception
// on the way, such as an unknown CFOP, leaves before the commit at the end, which is the only one.
QStringList AplicaConfiguracao(db::Conexao &con, const ConfiguracaoEmpresa &cfg)
{
    QStringList feito;
    db::Transacao tr(&con, QStringLiteral("Configuracao"));
    tr.setIsolamento(db::Transacao::Isolamento::Padrao);
    tr.inicia();

    // The settings row, locked before it is read: what is compared is what is written over.
    if (!cfg.controle.empty()) {
        const auto atual = con.linhas(tr, QStringLiteral("select %1 from CONTROLE with lock").arg(colunasControle()));
        // Exactly one row is required, because the update further down has no WHERE clause and
        // would change every row of the table.
        if (atual.size() != 1)
            throw ErroConfiguracao(QStringLiteral("O banco não tem a linha de configurações (tabela CONTROLE)."));
        const auto &ds = DescricoesControle();
        QStringList sets;
        QVariantList params;
        for (const ConfiguracaoEmpresa::Ajuste &a : cfg.controle) {
            // The position of the column in the descriptions is also its position in the row just
            // read, as the select was built from the same list.
            size_t i = 0;
            while (i < ds.size() && ds[i].coluna != a.coluna)
                ++i;
            const QString antes = TextoDoValor(SecaoControle, a.coluna, atual.front().value(int(i)));
            const QString depois = TextoDoValor(SecaoControle, a.coluna, a.valor);
            // Null and an empty string both read as "", so the texts alone would call them equal.
            // The second test tells them apart: a stored empty string replaced by null is written,
            // and reported as "(vazio) -> (vazio)".
            if (antes == depois && atual.front().value(int(i)).isNull() == a.valor.isNull())
                continue;
            sets << a.coluna + QStringLiteral(" = ?");
            params << a.valor;
            feito << QStringLiteral("%1: %2 -> %3")
                         .arg(a.coluna, antes.isEmpty() ? QStringLiteral("(vazio)") : antes,
                              depois.isEmpty() ? QStringLiteral("(vazio)") : depois);
        }
        // All the changed columns go in one statement, with the values as parameters in the order
        // of the names. With nothing changed there is no statement at all.
        if (!sets.isEmpty())
            con.executa(tr, QStringLiteral("update CONTROLE set ") + sets.join(QStringLiteral(", ")), params);
    }

    // One stamp is taken for the whole run, so the CFOP and FPGTO rows it changes share the same
    // UDHUM.
    const QString carimbo = CarimboSemente();
    for (const ConfiguracaoEmpresa::Cfop &c : cfg.cfops) {
        const auto linhas = con.linhas(tr, QStringLiteral("select UTIL, ALIQPJ, ALIQPF from CFOP where CODIGO = ? and FLAG <> 3 with lock"),
                                       {c.codigo});
        // A CFOP missing from the register is never added, since the file brings no description
        // for it; the whole run stops instead.
        if (linhas.empty())
            throw ErroConfiguracao(QStringLiteral("O CFOP %1 não está no cadastro de CFOP.").arg(c.codigo));
        const QVariantList &l = linhas.front();
        // A row that is already in use with the same rates is skipped, which also leaves its UDHUM
        // and FLAG as they were. Applying the same file twice therefore reports nothing for it the
        // second time.
        if (l[0].toString().trimmed() == QLatin1String("Sim") && FixoDe(l[1]) == c.aliqPJ && FixoDe(l[2]) == c.aliqPF)
            continue;
        con.executa(tr, QStringLiteral("update CFOP set UTIL = 'Sim', ALIQPJ = ?, ALIQPF = ?, UDHUM = ?, FLAG = 2 "
                                       "where CODIGO = ? and FLAG <> 3"),
                    {QVariant::fromValue(c.aliqPJ), QVariant::fromValue(c.aliqPF), carimbo, c.codigo});
        feito << QStringLiteral("CFOP %1: em uso, alíquotas %2 (PJ) e %3 (PF)").arg(c.codigo, c.aliqPJ.paraTexto(2), c.aliqPF.paraTexto(2));
    }

    for (const ConfiguracaoEmpresa::FormaPgto &f : cfg.formas) {
        // The order of these values is that of the columns in both the insert and the update
        // below; the three places have to change together.
        const QVariantList valores{f.qtParc, f.parcP, f.parcR, QVariant::fromValue(f.txFinanc), QVariant::fromValue(f.comiss)};
        const auto linhas = con.linhas(tr, QStringLiteral("select CODIGO, QTPARC, PARCP, PARCR, TXFINANC, COMISS from FPGTO "
                                                          "where FLAG <> 3 and upper(DESCR) = upper(?) with lock"),
                                       {f.descr});
        if (linhas.empty()) {
            // CODIGO is not among the columns given, so no code is chosen here. A new row gets
            // FLAG 1, while a changed one gets 2.
            con.executa(tr, QStringLiteral("insert into FPGTO (DESCR, QTPARC, PARCP, PARCR, TXFINANC, COMISS, UDHUM, FLAG) "
                                           "values (?, ?, ?, ?, ?, ?, ?, 1)"),
                        QVariantList{f.descr} + valores + QVariantList{carimbo});
            feito << QStringLiteral("Forma de pagamento %1: incluída").arg(f.descr);
            continue;
        }
        // Several rows of one description: the first by code, as the register lists them.
        const QVariantList *primeira = &linhas.front();
        // The select has no order, so the lowest code is searched for: rows with codes 7, 3 and 5
        // lead to 3. The codes are compared as numbers.
        for (const QVariantList &l : linhas)
            if (l[0].toLongLong() < (*primeira)[0].toLongLong())
                primeira = &l;
        const QVariantList &l = *primeira;
        if (l[1].toInt() == f.qtParc && l[2].toInt() == f.parcP && l[3].toInt() == f.parcR && FixoDe(l[4]) == f.txFinanc
            && FixoDe(l[5]) == f.comiss)
            continue;
        // The update goes by the code found above and not by the description, so other rows with
        // the same description keep their values.
        con.executa(tr, QStringLiteral("update FPGTO set QTPARC = ?, PARCP = ?, PARCR = ?, TXFINANC = ?, COMISS = ?, UDHUM = ?, "
                                       "FLAG = 2 where CODIGO = ?"),
                    valores + QVariantList{carimbo, l[0]});
        feito << QStringLiteral("Forma de pagamento %1: alterada").arg(f.descr);
    }
    tr.commit();
    return feito;
}

} // namespace vx::schema
