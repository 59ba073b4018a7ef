/*
 * Copies the rows of one PRNLPT layout between the database and a section of an INI file. Export
 * turns each selected row into numbered key and value pairs, which gravaSecao merges into the file
 * in one rewrite. Import converts the same section wholly in memory and only then replaces the
 * layout's rows in one transaction. Both directions share preparaSelect and the table colunas,
 * which ties file keys to database columns, so what one writes the other finds. The INI helpers
 * work on a list of lines that analisaLinha classifies one at a time.
 */
#include "reporting/texto/transferencia.h"

#include "core/arquivoini.h"
#include "core/db/conexao.h"
#include "core/db/dataset.h"
#include "core/db/transacao.h"
#include "core/gravacao_arquivo.h"
#include "core/mensagens.h"
#include "core/texto1252.h"
#include "core/usecundaria.h"
#include "reporting/texto/tplpt.h"

#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QPair>
#include <QRegularExpression>

#include <vector>

namespace vx {

namespace {

// The flag inteiro decides the conversion both ways: such a column is written as a number and must
// pass LeInteiro on import, while the others travel as text.
struct Coluna
{
    const char *chave;    // key in the transfer file, after the row index
    const char *coluna;   // column of PRNLPT
    bool inteiro;
};

// Import stores value k of a row in colunas[k].coluna, so values and table must keep the same
// order. The texts in chave are the file format: after a change to one, that column of files
// exported earlier would be read as empty.
const Coluna colunas[] = {
    {"Tabela", "TABELA", false}, {"Campo", "CAMPO", false}, {"Tipo", "TIPO", false},
    {"Tam", "TAM", true},        {"Prec", "PREC", true},    {"Condic", "CONDIC", false},
    {"Lin", "LIN", true},        {"Col", "COL", true},      {"CLCR", "CLCR", false},
    {"LCR", "LCR", false},       {"CNBE", "CNBE", false},   {"NewLn", "NEWLN", false},
    {"NLCol", "NLCOL", true},    {"NLQReg", "NLQREG", true},
};

// The order by Lin, Col decides which number each row gets in the file.
QStringList selectLayout()
{
    return {QStringLiteral("select * from PRNLPT"), QStringLiteral("where upper(Empresa) = :EMPRESA"),
            QStringLiteral("and upper(Impressao) = :IMPRESSAO"), QStringLiteral("order by Lin, Col")};
}

void preparaSelect(db::DataSet &ds, const QString &empresa, const QString &impressao)
{
    ds.setSql(selectLayout());
    ds.setParametro(QStringLiteral("EMPRESA"), empresa.toUpper());
    ds.setParametro(QStringLiteral("IMPRESSAO"), impressao.toUpper());
}

// The transfer file is read and written a section at a time, by the rules of the INI
// files (core/arquivoini.h): names without regard to case, the first occurrence of a key
// wins, values without the blanks around them, ";" lines are comments; a write keeps every
// other line as it was, replaces a key in place, puts new keys after the section's last
// entry and a new section at the end.  One pass instead of one file rewrite per key keeps a
// layout of hundreds of rows quick.

struct LinhaIni
{
    int tipo = 0;   // 0 other, 1 section, 2 key
    QString nome;
    QString valor;
};

// Classifies one trimmed line. A section without its closing bracket takes the rest of the line as
// its name, and only the first "=" separates name from value, so "A=B=C" gives A and "B=C". For
// "[ALLPADF]" fim is 8 and mid(1, 7) gives ALLPADF.
LinhaIni analisaLinha(const QString &texto)
{
    LinhaIni l;
    const QString t = texto.trimmed();
    if (t.isEmpty() || t.startsWith(QLatin1Char(';')))
        return l;
    if (t.startsWith(QLatin1Char('['))) {
        const int fim = int(t.indexOf(QLatin1Char(']'), 1));
        l.tipo = 1;
        l.nome = (fim < 0 ? t.mid(1) : t.mid(1, fim - 1)).trimmed();
        return l;
    }
    const int igual = int(t.indexOf(QLatin1Char('=')));
    if (igual < 0)
        return l;
    l.nome = t.left(igual).trimmed();
    if (l.nome.isEmpty())
        return l;
    l.tipo = 2;
    l.valor = t.mid(igual + 1).trimmed();
    return l;
}

// A missing file gives an empty list, from which gravaSecao builds a new file.
QStringList leLinhasIni(const QString &arquivo)
{
    QFile f(arquivo);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    const QByteArray bytes = f.readAll();
    const QString texto = bytes.startsWith("\xEF\xBB\xBF") ? QString::fromUtf8(bytes.mid(3)) : DeCp1252(bytes);
    // The pair \r\n must come first in the alternation, or each Windows line end would count as
    // two breaks and add a blank line.
    static const QRegularExpression quebra(QStringLiteral("\r\n|\r|\n"));
    QStringList linhas = texto.split(quebra);
    // The break after the last line leaves an empty piece; if kept, the file would grow by one
    // blank line at each rewrite.
    if (!linhas.isEmpty() && linhas.last().isEmpty())
        linhas.removeLast();
    return linhas;
}

// The keys of one section (upper-case names).
QHash<QString, QString> leSecao(const QString &arquivo, const QString &secao)
{
    QHash<QString, QString> chaves;
    // Set again at each section header, so a section that appears twice is read as one.
    bool dentro = false;
    for (const QString &texto : leLinhasIni(arquivo)) {
        const LinhaIni l = analisaLinha(texto);
        if (l.tipo == 1)
            dentro = l.nome.compare(secao.trimmed(), Qt::CaseInsensitive) == 0;
        else if (dentro && l.tipo == 2 && !chaves.contains(l.nome.toUpper()))
            chaves.insert(l.nome.toUpper(), l.valor);
    }
    return chaves;
}

// Changes lines only in memory until GravaArquivo, so a refused name or value throws with the file
// untouched. Keys that pares does not name stay in the section: after a shorter layout is
// exported, rows of a longer one may remain there, but import stops at QtLinhas.
void gravaSecao(const QString &arquivo, const QString &secao, const QList<QPair<QString, QString>> &pares)
{
    const QString nomeSecao = secao.trimmed();
    // A "]" or a line break would cut the header short, and a character outside Windows-1252 would
    // be written as another, so the section could not be found again under its name.
    if (nomeSecao.isEmpty() || nomeSecao.contains(QLatin1Char(']')) || nomeSecao.contains(QLatin1Char('\n'))
        || nomeSecao.contains(QLatin1Char('\r')) || DeCp1252(ParaCp1252(nomeSecao)) != nomeSecao)
        throw ErroImpressao(QStringLiteral("Nome de seção inválido: %1").arg(nomeSecao));

    QStringList linhas = leLinhasIni(arquivo);
    QHash<QString, int> linhaDaChave;
    int aposUltimaDaSecao = -1;
    bool dentro = false;
    bool primeiraSecao = true;
    // linhaDaChave covers every section of this name, as leSecao does, while aposUltimaDaSecao
    // follows only the first. With the lines [A], x=1, blank, [B] and section A it ends at 2, so
    // new keys go before the blank line.
    for (int i = 0; i < linhas.size(); ++i) {
        const LinhaIni l = analisaLinha(linhas[i]);
        if (l.tipo == 1) {
            if (aposUltimaDaSecao >= 0)
                primeiraSecao = false;
            dentro = l.nome.compare(nomeSecao, Qt::CaseInsensitive) == 0;
        }
        if (!dentro)
            continue;
        if (l.tipo == 2 && !linhaDaChave.contains(l.nome.toUpper()))
            linhaDaChave.insert(l.nome.toUpper(), i);
        if (primeiraSecao && l.tipo != 0)
            aposUltimaDaSecao = i + 1;
    }

    // The indexes in linhaDaChave hold only while no line is inserted, so new keys are gathered
    // here and placed after the loop.
    QStringList novas;
    QHash<QString, int> novaDaChave;
    for (const auto &par : pares) {
        const QString &valor = par.second;
        if (valor.contains(QLatin1Char('\n')) || valor.contains(QLatin1Char('\r'))
            || DeCp1252(ParaCp1252(valor)) != valor)
            throw ErroImpressao(QStringLiteral("Valor que não cabe numa linha de \"%1\": %2").arg(arquivo, valor));
        const auto existente = linhaDaChave.constFind(par.first.toUpper());
        const auto nova = novaDaChave.constFind(par.first.toUpper());
        if (existente != linhaDaChave.constEnd()) {
            linhas[*existente] = analisaLinha(linhas[*existente]).nome + QLatin1Char('=') + valor;
        } else if (nova != novaDaChave.constEnd()) {
            // A key repeated in pares replaces its own earlier line, so the last value stands.
            novas[*nova] = par.first + QLatin1Char('=') + valor;
        } else {
            novaDaChave.insert(par.first.toUpper(), int(novas.size()));
            novas << par.first + QLatin1Char('=') + valor;
        }
    }
    if (aposUltimaDaSecao >= 0) {
        for (int k = 0; k < novas.size(); ++k)
            linhas.insert(aposUltimaDaSecao + k, novas[k]);
    } else if (!novas.isEmpty()) {
        if (!linhas.isEmpty() && !linhas.last().trimmed().isEmpty())
            linhas << QString();
        linhas << QLatin1Char('[') + nomeSecao + QLatin1Char(']');
        linhas << novas;
    }

    QByteArray bytes;
    for (const QString &l : linhas)
        bytes += ParaCp1252(l) + QByteArrayLiteral("\r\n");
    const ResultadoRegra r = GravaArquivo(arquivo, bytes);
    if (!r)
        throw ErroImpressao(r.mensagem);
}

} // namespace

int ExportaPRNLPT(db::Conexao &banco, const QString &arquivoIni, const QString &empresa,
                  const QString &impressao, const ProgressoCopia &progresso)
{
    db::Transacao tr(&banco, QStringLiteral("IBTrArqPRNLPT"));
    db::DataSet ds(&banco, &tr, QStringLiteral("IBDSArqPRNLPT"));
    preparaSelect(ds, empresa.trimmed(), impressao.trimmed());
    ds.open();
    const int quantidade = ds.recordCount();
    if (quantidade == 0)
        return 0;
    if (progresso.maximo)
        progresso.maximo(quantidade);

    const QString secao = empresa.trimmed() + impressao.trimmed();
    QList<QPair<QString, QString>> pares;
    auto grava = [&](const QString &chave, const QString &valor) { pares.append({chave, valor}); };
    int i = 0;
    for (ds.first(); !ds.eof(); ds.next(), ++i) {
        // Sent again for each row, and gravaSecao keeps the last value: three rows end with
        // QtLinhas=2, an index and not a count.
        grava(QStringLiteral("QtLinhas"), QString::number(i));
        for (const Coluna &c : colunas) {
            // A column the table lacks and a null one both give an empty value, which import
            // stores as null.
            db::Campo *f = ds.procuraCampo(QString::fromLatin1(c.coluna));
            QString valor;
            if (f && !f->isNull())
                valor = c.inteiro ? QString::number(f->asInteger()) : f->asString();
            grava(QString::number(i) + QString::fromLatin1(c.chave), valor);
        }
        if (progresso.passo)
            progresso.passo();
    }
    // All rows are in pares by now, so the transaction need not stay open while the file is
    // written.
    tr.commit();
    gravaSecao(arquivoIni, secao, pares);
    return quantidade;
}

ResultadoImportacao ImportaPRNLPT(db::Conexao &banco, const QString &arquivoIni, const QString &empresa,
                                  const QString &impressao, const ProgressoCopia &progresso)
{
    if (!QFileInfo(arquivoIni).isFile()) {
        MsgErro(QStringLiteral("Falha na tentativa abertura do arquivo"));
        return ResultadoImportacao::SemArquivo;
    }
    const QString emp = empresa.trimmed();
    const QString imp = impressao.trimmed();

    db::Transacao tr(&banco, QStringLiteral("IBTrArqPRNLPT"));
    db::DataSet ds(&banco, &tr, QStringLiteral("IBDSArqPRNLPT"));
    preparaSelect(ds, emp, imp);
    // One statement removes the layout's rows whatever their lines and columns hold (a row
    // with an empty line could not be named one by one).
    ds.setDeleteSql(QStringLiteral("delete from PRNLPT where upper(EMPRESA) = upper(:OLD_EMPRESA)"
                                   " and upper(IMPRESSAO) = upper(:OLD_IMPRESSAO)"));
    QStringList nomes{QStringLiteral("EMPRESA"), QStringLiteral("IMPRESSAO")};
    for (const Coluna &c : colunas)
        nomes << QString::fromLatin1(c.coluna);
    QStringList parametros;
    for (const QString &n : nomes)
        parametros << QLatin1Char(':') + n;
    ds.setInsertSql(QStringLiteral("insert into PRNLPT (") + nomes.join(QStringLiteral(", "))
                    + QStringLiteral(") values (") + parametros.join(QStringLiteral(", ")) + QLatin1Char(')'));
    ds.open();

    const int existentes = ds.recordCount();
    if (existentes > 0) {
        // The second question is asked only after a yes to the first; a no to either one cancels.
        if (!MsgSimNao(QStringLiteral("Localizado dados com empresa e impressão informadas.\rPara atualização esses "
                                      "dados devem ser excluidos.\r\rDeseja excluir esses dados para atualização ?"))
            || !MsgSimNao(QStringLiteral("Os dados com empresa e impressão informadas já existente serão apagados!"
                                         "\r\rDeseja continuar a exclusão ?"),
                          TipoMsg::Cuidado)) {
            MsgInformacao(QStringLiteral("Rotina cancelada"));
            return ResultadoImportacao::Cancelada;
        }
    }

    // The whole section is read and checked before anything in the database changes.
    const QString secao = emp + imp;
    // The default -1 tells a missing key from 0, which means a layout of one row.
    const int ultima = ArquivoIni(arquivoIni).leInteiro(secao, QStringLiteral("QtLinhas"), -1);
    if (ultima < 0) {
        MsgErro(QStringLiteral("Não localizado dados com empresa e/ou impressão informadas"));
        return ResultadoImportacao::SemDados;
    }
    // The count comes from the file: bounded before anything is sized by it.
    if (ultima >= RegistrosLayoutMax) {
        MsgErro(QStringLiteral("O arquivo informa %1 registros para o layout; um layout comporta no máximo %2 "
                               "(%3 linhas de %4 colunas).\r\rNenhum dado foi alterado.")
                    .arg(qint64(ultima) + 1)
                    .arg(RegistrosLayoutMax)
                    .arg(LinhasLayoutMax)
                    .arg(ColunasLayoutMax));
        return ResultadoImportacao::Recusada;
    }
    const QHash<QString, QString> chaves = leSecao(arquivoIni, secao);
    std::vector<std::vector<QVariant>> novas;
    novas.reserve(size_t(ultima) + 1);
    for (int i = 0; i <= ultima; ++i) {
        std::vector<QVariant> linha;
        for (const Coluna &c : colunas) {
            // leSecao keeps names in capitals, hence toUpper: Tabela of row 0 is looked up as
            // 0TABELA. An absent key counts as an empty value.
            const QString valor = chaves.value((QString::number(i) + QString::fromLatin1(c.chave)).toUpper());
            if (valor.isEmpty()) {
                // The empty QVariant holds the column's place, since values are matched to colunas
                // by position.
                linha.emplace_back();
                continue;
            }
            if (!c.inteiro) {
                linha.emplace_back(valor);
                continue;
            }
            bool ok = false;
            const int v = LeInteiro(valor, &ok);
            if (!ok)
                throw ErroImpressao(QStringLiteral("'%1' não é um valor inteiro válido").arg(valor));
            linha.emplace_back(v);
        }
        novas.push_back(std::move(linha));
    }

    try {
        if (existentes > 0) {
            // The delete statement names the whole layout: one execution removes every row.
            if (progresso.maximo)
                progresso.maximo(1);
            ds.first();
            ds.deleteRecord();
            // existentes was counted when the select was opened. Another number here means the
            // layout is no longer the one the user agreed to replace, and the throw leads to the
            // rollback below.
            if (ds.linhasAfetadas() != existentes)
                throw ErroImpressao(QStringLiteral("O layout mudou durante a importação; nada foi alterado."));
            if (progresso.passo)
                progresso.passo();
        }
        if (progresso.maximo)
            progresso.maximo(ultima + 1);
        for (const std::vector<QVariant> &linha : novas) {
            ds.append();
            ds.campo(QStringLiteral("EMPRESA")).setValor(emp);
            ds.campo(QStringLiteral("IMPRESSAO")).setValor(imp);
            for (size_t k = 0; k < linha.size(); ++k)
                ds.campo(QString::fromLatin1(colunas[k].coluna)).setValor(linha[k]);
            ds.post();
            if (progresso.passo)
                progresso.passo();
        }
        tr.commit();
    } catch (...) {
        // An error can also come from the commit itself, so the rollback runs only while the
        // transaction is still active. The bare throw hands the original error to the caller.
        if (tr.ativa())
            tr.rollback();
        throw;
    }
    return ResultadoImportacao::Concluida;
}

} // namespace vx
