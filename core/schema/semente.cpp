#include "core/schema/semente.h"

#include "core/db/conexao.h"
#include "core/db/transacao.h"
#include "core/db/fixo.h"
#include "core/relogio.h"
#include "core/schema/catalogo.h"
#include "core/schema/configuracao_empresa.h"
#include "core/usecundaria.h"

#include <QDate>
#include <QFile>
#include <QTextStream>

#include <algorithm>

namespace vx::schema {

namespace {

[[noreturn]] void falhaSemente(const QString &texto)
{
    throw vx::db::ErroBanco(QStringLiteral("Dados iniciais do banco: ") + texto);
}

// One line of a seed file split into fields: ';' separates, a field may be enclosed in
// double quotes ("" inside stands for one quote).
QStringList separaCampos(const QString &linha)
{
    QStringList campos;
    QString atual;
    bool aspas = false;
    for (int i = 0; i < linha.size(); ++i) {
        const QChar c = linha[i];
        if (aspas) {
            if (c == QLatin1Char('"')) {
                if (i + 1 < linha.size() && linha[i + 1] == QLatin1Char('"')) {
                    atual += c;
                    ++i;
                } else {
                    aspas = false;
                }
            } else {
                atual += c;
            }
        } else if (c == QLatin1Char('"') && atual.isEmpty()) {
            aspas = true;
        } else if (c == QLatin1Char(';')) {
            campos << atual;
            atual.clear();
        } else {
            atual += c;
        }
    }
    campos << atual;
    return campos;
}

} // namespace

QVariant ValorSemente(const Coluna &col, const QString &texto, const QString &onde)
{
    const QString t = texto.trimmed();
    if (t.isEmpty())
        return QVariant();
    bool ok = true;
    QVariant v;
    switch (col.tipo) {
    case TipoColuna::VarChar:
    case TipoColuna::Char:
    case TipoColuna::Blob:
        if (col.tipo != TipoColuna::Blob && texto.size() > col.tamanho)
            falhaSemente(QStringLiteral("%1: texto maior que %2 caracteres em %3").arg(onde).arg(col.tamanho).arg(col.nome));
        return texto;
    case TipoColuna::Integer:
    case TipoColuna::SmallInt:
    case TipoColuna::BigInt:
        v = t.toLongLong(&ok);
        break;
    case TipoColuna::Numeric:
        v = QVariant::fromValue(Fixo::deTexto(QString(t).replace(QLatin1Char('.'), QLatin1Char(',')), &ok));
        break;
    case TipoColuna::Double:
        v = t.toDouble(&ok);
        break;
    case TipoColuna::Date: {
        const QDate d = QDate::fromString(t, Qt::ISODate);
        ok = d.isValid();
        v = d;
        break;
    }
    case TipoColuna::Time:
    case TipoColuna::Timestamp:
        v = t;
        break;
    }
    if (!ok)
        falhaSemente(QStringLiteral("%1: valor inválido \"%2\" para %3").arg(onde, t, col.nome));
    return v;
}

namespace {

const Tabela &tabelaSemente(const QString &nome)
{
    const Tabela *t = TabelaDoCatalogo(nome);
    if (!t)
        falhaSemente(QStringLiteral("tabela desconhecida ") + nome);
    return *t;
}

// Inserts rows of one table.  `colunas` names the columns the values fill, in order; the
// stamped tables get FLAG 1 (inserted) and the seed stamp besides.  One insert, prepared once
// and run for each row on the seed's transaction: thousands of rows cost one compilation.
// In a database of an earlier schema version (`versao`), the columns it lacks are left out.
void insere(vx::db::Conexao &con, vx::db::Transacao &tr, const Tabela &t, QStringList colunas,
            std::vector<QVariantList> linhas, const QString &carimbo, int versao)
{
    if (t.versao > versao)
        return;
    if (t.carimbada) {
        colunas << QStringLiteral("UDHUM") << QStringLiteral("FLAG");
        for (QVariantList &l : linhas)
            l << carimbo << 1;
    }
    for (int j = colunas.size() - 1; j >= 0; --j) {
        const Coluna *c = t.coluna(colunas[j]);
        if (c->versao <= versao)
            continue;
        colunas.removeAt(j);
        for (QVariantList &l : linhas)
            if (j < l.size())
                l.removeAt(j);
    }
    QStringList marcas;
    for (int j = 0; j < colunas.size(); ++j)
        marcas << QStringLiteral("?");
    con.executaCada(tr, QStringLiteral("insert into %1 (%2) values (%3)")
                            .arg(t.nome, colunas.join(QStringLiteral(", ")), marcas.join(QStringLiteral(", "))),
                    linhas);
}

// A seed file whose header names the table's columns: each line becomes one row, with the
// fixed values added to every row.
// emMaiusculas: columns whose texts go in upper case (accents kept).
void insereArquivo(vx::db::Conexao &con, vx::db::Transacao &tr, int versao, const QString &nomeTabela, const QString &arquivo,
                   const QString &carimbo, const QStringList &colunasArquivo = {},
                   const QList<QPair<QString, QVariant>> &fixas = {},
                   const QStringList &emMaiusculas = {})
{
    const Tabela &t = tabelaSemente(nomeTabela);
    const ArquivoSemente dados = LeArquivoSemente(arquivo);
    const QStringList colunas = colunasArquivo.isEmpty() ? dados.cabecalho : colunasArquivo;
    if (colunas.size() != dados.cabecalho.size())
        falhaSemente(arquivo + QStringLiteral(": cabeçalho com número de colunas diferente do esperado"));
    QList<const Coluna *> cols;
    for (const QString &c : colunas) {
        const Coluna *col = t.coluna(c.trimmed());
        if (!col)
            falhaSemente(QStringLiteral("%1: coluna %2 fora da tabela %3").arg(arquivo, c, t.nome));
        cols << col;
    }
    QStringList nomes;
    for (const Coluna *c : cols)
        nomes << c->nome;
    for (const auto &f : fixas)
        nomes << f.first;

    std::vector<QVariantList> linhas;
    linhas.reserve(dados.linhas.size());
    int n = 1;
    for (const QStringList &campos : dados.linhas) {
        ++n;
        const QString onde = QStringLiteral("%1, linha %2").arg(arquivo).arg(n);
        if (campos.size() != cols.size())
            falhaSemente(onde + QStringLiteral(": número de campos diferente do cabeçalho"));
        QVariantList valores;
        for (int i = 0; i < cols.size(); ++i) {
            const bool maiusculas = emMaiusculas.contains(cols[i]->nome, Qt::CaseInsensitive);
            valores << ValorSemente(*cols[i], maiusculas ? campos[i].toUpper() : campos[i], onde);
        }
        for (const auto &f : fixas)
            valores << f.second;
        linhas.push_back(valores);
    }
    insere(con, tr, t, nomes, std::move(linhas), carimbo, versao);
}

// The settings row: every column with the default of its description (controle.csv).
void insereControle(vx::db::Conexao &con, vx::db::Transacao &tr, int versao)
{
    const Tabela &t = tabelaSemente(QStringLiteral("CONTROLE"));
    QStringList nomes;
    QVariantList valores;
    for (const DescricaoControle &d : DescricoesControle()) {
        nomes << d.coluna;
        valores << d.padrao;
    }
    insere(con, tr, t, nomes, {valores}, QString(), versao);
}

} // namespace

ArquivoSemente LeArquivoSemente(const QString &arquivo)
{
    TabelasDoCatalogo();  // the seed files travel in the catalogue's resource
    QFile f(QStringLiteral(":/schema/dados/") + arquivo);
    if (!f.open(QIODevice::ReadOnly | QIODevice::Text))
        falhaSemente(QStringLiteral("arquivo ausente ") + arquivo);
    QTextStream in(&f);
    in.setEncoding(QStringConverter::Utf8);
    ArquivoSemente r;
    bool primeira = true;
    while (!in.atEnd()) {
        const QString linha = in.readLine();
        if (linha.trimmed().isEmpty())
            continue;
        if (primeira) {
            r.cabecalho = separaCampos(linha);
            primeira = false;
        } else {
            r.linhas.push_back(separaCampos(linha));
        }
    }
    return r;
}

QString CarimboSemente()
{
    const QDateTime agora = AgoraLocal();
    const QString plano = QStringLiteral("SUPERVISOR") + QLatin1Char(' ') + agora.date().toString(QStringLiteral("yyyyMMdd"))
                          + QLatin1Char(' ') + agora.time().toString(QStringLiteral("HH:mm"));
    return Cripto(QStringLiteral("C"), plano, QStringLiteral("1") + NomeInternoApp);
}

void Semeia(vx::db::Conexao &con, int versao)
{
    if (versao <= 0)
        versao = VersaoAtual();
    const QString carimbo = CarimboSemente();
    // Every row in one transaction: a commit costs more than a block of rows, and a seed
    // that fails leaves no rows behind.
    vx::db::Transacao tr(&con, QStringLiteral("semente"));
    tr.inicia();
    insereControle(con, tr, versao);
    insere(con, tr, tabelaSemente(QStringLiteral("ESQUEMA")), {QStringLiteral("VERSAO")}, {{versao}}, QString(), versao);
    insere(con, tr, tabelaSemente(QStringLiteral("DFNUMERACAO")), {QStringLiteral("ID")}, {{1}}, QString(), versao);
    insereArquivo(con, tr, versao, QStringLiteral("EMPRESA"), QStringLiteral("empresa.csv"), carimbo);
    insereArquivo(con, tr, versao, QStringLiteral("TAMANHO"), QStringLiteral("tamanho.csv"), carimbo);
    insereArquivo(con, tr, versao, QStringLiteral("CLTIPO"), QStringLiteral("cltipo.csv"), carimbo);
    insereArquivo(con, tr, versao, QStringLiteral("CARGO"), QStringLiteral("cargo.csv"), carimbo);
    insereArquivo(con, tr, versao, QStringLiteral("TIPDOC"), QStringLiteral("tipdoc.csv"), carimbo);
    insereArquivo(con, tr, versao, QStringLiteral("FPGTO"), QStringLiteral("fpgto.csv"), carimbo);
    insereArquivo(con, tr, versao, QStringLiteral("PAPEDTIPO"), QStringLiteral("papedtipo.csv"), carimbo);
    // A plain label layout for each label the program prints (mailing and product labels).
    insereArquivo(con, tr, versao, QStringLiteral("LISTAGEM"), QStringLiteral("listagem.csv"), carimbo);
    // City names are stored in upper case, as the city fields and lists show and search
    // them ("SÃO PAULO"); the file keeps the official spelling.
    insereArquivo(con, tr, versao, QStringLiteral("MUNIC"), QStringLiteral("municipios.csv"), carimbo,
                  {QStringLiteral("CODIGO"), QStringLiteral("CIDADE"), QStringLiteral("UF")}, {},
                  {QStringLiteral("CIDADE")});
    insereArquivo(con, tr, versao, QStringLiteral("CFOP"), QStringLiteral("cfop.csv"), carimbo, {},
                  {{QStringLiteral("UTIL"), QStringLiteral("Não")},
                   {QStringLiteral("ALIQPJ"), QVariant::fromValue(Fixo())},
                   {QStringLiteral("ALIQPF"), QVariant::fromValue(Fixo())}});
    tr.commit();
}

} // namespace vx::schema
