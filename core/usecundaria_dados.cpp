/*
 * Positions a dataset on a row for insert, edit or delete, stamps rows with user and minute, and
 * runs short queries for the highest code, row counts, generators and the server's clock. A form
 * captures its row with LinhaCarregada::de, and PreparaLinha later reopens the dataset, finds the
 * row again and compares the two before it changes the dataset's state. Functions that return a
 * ResultadoRegra leave the message to their caller; InsModDel, BuscaMaiorValor and IncGerador wrap
 * them and pass the result to MostraResultado. The queries share one scratch dataset, so each
 * closes it, sets its own select and opens it again.
 */
#include "core/usecundaria_dados.h"

#include "core/mensagens.h"
#include "core/modulos/modulo_dados.h"
#include "core/modulos/tfmodule.h"
#include "core/relogio.h"
#include "core/schema/catalogo.h"
#include "core/schema/faixa_coluna.h"

#include <QRegularExpression>
#include <stdexcept>

namespace vx {

// TextoPlanoUDHUM keeps its last text together with this name, so a change of user shows in the
// next stamp even within the same minute.
QString UsuarioAtual;
bool Administrador = false;
QString PrefixoTitulo;
QString ModoGrade;

namespace {

// The holder is a static inside the function, so it is built at the first call, whichever function
// makes it. An empty function here means that the server's own answer is used.
std::function<QDateTime()> &fonteServidor()
{
    static std::function<QDateTime()> f;
    return f;
}

// Throws when the data modules do not exist yet. MaiorValor, ContaRegistros and AvancaGerador call
// it inside their try and turn the exception into a refusal or a message; DataHoraServidor has no
// try, so there it goes up to the caller.
db::DataSet &maiorValor()
{
    if (!FModule)
        throw std::logic_error("os módulos de dados não foram criados");
    return *FModule->IBDSMaiorValor;
}

} // namespace

// Doubling comes before the outer quotes are added, otherwise those would be doubled too. The text
// d'agua becomes 'd''agua', and an empty text becomes a pair of quotes.
QString AspasSql(const QString &Texto)
{
    QString s = Texto;
    s.replace(QLatin1Char('\''), QStringLiteral("''"));
    return QLatin1Char('\'') + s + QLatin1Char('\'');
}

QString InteiroSql(const QString &Texto)
{
    // At most 18 digits, so an accepted number fits a signed 64-bit integer, whose limit has 19
    // digits. " 42 " gives 42 without quotes, while "4x2" gives '4x2'.
    static const QRegularExpression inteiro(QStringLiteral("^[+-]?[0-9]{1,18}$"));
    const QString t = Texto.trimmed();
    // The quoted form takes Texto as it came, blanks included; only the integer form is trimmed.
    return inteiro.match(t).hasMatch() ? t : AspasSql(Texto);
}

// ---------------------------------------------------------------------------------------

namespace {

// The stored columns that say what a loaded row was: the catalogue table's own columns (not
// the joined or calculated ones), or every data field of a dataset without a table.
QStringList colunasComparadas(db::DataSet &ds)
{
    QStringList r;
    if (const schema::Tabela *t = ModuloDados::tabelaDe(&ds)) {
        // A catalogue column that the select does not read is left out of the list, so a change in
        // it goes unnoticed by the later comparison.
        for (const schema::Coluna &c : t->colunas)
            if (!c.foraDosComandos && ds.procuraCampo(c.nome))
                r << c.nome;
        return r;
    }
    for (int i = 0; i < ds.contagemCampos(); ++i) {
        const QString n = ds.nomeCampo(i);
        const db::Campo *c = ds.procuraCampo(n);
        if (c && !c->calculado())
            r << n;
    }
    return r;
}

// Nulls are settled before the values are compared: two nulls are the same, and a null differs
// from a zero.
bool mesmoValor(const QVariant &a, const QVariant &b)
{
    if (a.isNull() || b.isNull())
        return a.isNull() == b.isNull();
    return a == b;
}

} // namespace

LinhaCarregada LinhaCarregada::nenhuma()
{
    LinhaCarregada l;
    // Nenhuma is a claim that can fail later, when a row turns up; the default Indefinida makes no
    // claim and passes every comparison.
    l.m_estado = Estado::Nenhuma;
    return l;
}

LinhaCarregada LinhaCarregada::de(const db::DataSet &dsConst)
{
    auto &ds = const_cast<db::DataSet &>(dsConst);   // fields are read only
    if (!ds.active() || ds.isEmpty())
        return nenhuma();
    LinhaCarregada l;
    l.m_estado = Estado::Linha;
    // m_colunas and m_valores run in parallel: the value at index i belongs to the column at index
    // i. Both valor and confere depend on this, so they must be filled together and in the same
    // order.
    l.m_colunas = colunasComparadas(ds);
    for (const QString &c : l.m_colunas)
        l.m_valores << ds.campo(c).valor();
    return l;
}

QVariant LinhaCarregada::valor(const QString &coluna) const
{
    for (int i = 0; i < m_colunas.size(); ++i)
        if (m_colunas[i].compare(coluna, Qt::CaseInsensitive) == 0)
            return m_valores[i];
    // The invalid QVariant marks an unknown column; a loaded column that was null is returned from
    // the loop above instead.
    return QVariant();
}

// The state decides first, and the column values matter only when a row was loaded and one was
// found again. A row loaded and now gone is a difference, and so is a row found where none was
// loaded.
bool LinhaCarregada::confere(db::DataSet &ds, bool achou) const
{
    switch (m_estado) {
    case Estado::Indefinida:
        return true;
    case Estado::Nenhuma:
        return !achou;
    case Estado::Linha:
        break;
    }
    if (!achou)
        return false;
    for (int i = 0; i < m_colunas.size(); ++i) {
        // A column that was captured but is not in this dataset counts as a difference, so the
        // select used for saving must read at least the columns of the select used for loading.
        const db::Campo *c = ds.procuraCampo(m_colunas[i]);
        if (!c || !mesmoValor(c->valor(), m_valores[i]))
            return false;
    }
    return true;
}

bool ConfereLinhaCarregada(db::DataSet *DataSet, const LinhaCarregada &Carregada)
{
    // Without a dataset the answer is false and no message is shown, unlike the refusal below.
    if (!DataSet)
        return false;
    const bool achou = DataSet->active() && !DataSet->isEmpty();
    if (Carregada.confere(*DataSet, achou))
        return true;
    MsgErro(MsgRegistroAlteradoPorOutro());
    return false;
}

// Gives an invalid QVariant when the catalogue names no version column, when there is no current
// row, when the select lacks the column or when it is null. MesmaVersao treats these cases alike.
QVariant VersaoDaLinha(const db::DataSet &dsConst)
{
    auto &ds = const_cast<db::DataSet &>(dsConst);   // fields are read only
    const QString v = schema::ColunaVersaoLinha();
    if (v.isEmpty() || !ds.active() || ds.isEmpty())
        return QVariant();
    const db::Campo *c = ds.procuraCampo(v);
    // The value is brought to a 64-bit integer whatever type the field delivers, the same type in
    // which MesmaVersao compares.
    return c && !c->isNull() ? QVariant(c->valor().toLongLong()) : QVariant();
}

// With no current row or no UDHUM column the stamp stays empty and nothing is raised; the fault
// shows only at confere, which then needs a row that has the column.
CarimboLido CarimboLido::de(const db::DataSet &dsConst)
{
    auto &ds = const_cast<db::DataSet &>(dsConst);   // fields are read only
    const db::Campo *c = ds.active() && !ds.isEmpty() ? ds.procuraCampo(QStringLiteral("UDHUM")) : nullptr;
    return CarimboLido(c ? c->asString() : QString(), VersaoDaLinha(ds));
}

bool CarimboLido::confere(const db::DataSet &dsConst) const
{
    auto &ds = const_cast<db::DataSet &>(dsConst);
    const db::Campo *c = ds.active() && !ds.isEmpty() ? ds.procuraCampo(QStringLiteral("UDHUM")) : nullptr;
    // Both parts must match. A stamp kept without a version, compared with a row at version 7,
    // fails even when the UDHUM texts are equal.
    return c && c->asString() == udhum && MesmaVersao(VersaoDaLinha(ds), versao);
}

// An invalid QVariant and a null one both count as "no version", and two of them are equal. One
// missing version never equals a present one, not even zero, which a plain toLongLong comparison
// would confuse.
bool MesmaVersao(const QVariant &a, const QVariant &b)
{
    const bool nulaA = !a.isValid() || a.isNull();
    const bool nulaB = !b.isValid() || b.isNull();
    if (nulaA || nulaB)
        return nulaA == nulaB;
    return a.toLongLong() == b.toLongLong();
}

bool InsModDel(db::DataSet *DataSet, const QString &Campos, const QString &Valores, const QString &Modo)
{
    // The default LinhaCarregada is in the Indefinida state, so confere passes and only the mode's
    // own checks remain.
    return InsModDel(DataSet, Campos, Valores, Modo, LinhaCarregada());
}

// Checks the arguments before touching the dataset, so a refusal for bad arguments leaves the
// transaction and the open rows as they were. After that point pending changes are gone even when
// the row is refused.
ResultadoRegra PreparaLinha(db::DataSet *DataSet, const QString &Campos, const QString &Valores, const QString &Modo,
                            const LinhaCarregada &Carregada)
{
    const QString modo = Modo.toUpper();
    if (!DataSet || Campos.trimmed().isEmpty() || Valores.trimmed().isEmpty()
        || (modo != QLatin1String("A") && modo != QLatin1String("I") && modo != QLatin1String("M")
            && modo != QLatin1String("D")))
        return ResultadoRegra::recusa(QStringLiteral("Falha no método InsModDel"));
    // Names and values are paired by position, so "A;B" with "1" is refused here instead of
    // searching B for an empty value.
    if (Campos.count(QLatin1Char(';')) != Valores.count(QLatin1Char(';')))
        return ResultadoRegra::recusa(QStringLiteral("Quant. de Campos informados difere da quant. de dados"));
    const QStringList partes = Valores.split(QLatin1Char(';'));
    if (partes.size() > 10)
        return ResultadoRegra::recusa(QStringLiteral("Dados enviados para pesquisa não pode ser superior a dez"));

    // A fresh view of the table: the transaction ends (dropping what was not posted) and
    // the dataset opens again with the select its caller set.
    if (DataSet->transacao() && DataSet->transacao()->ativa())
        DataSet->transacao()->rollback();
    else
        DataSet->close();
    // The search and the comparison below read the rows of this opening, not those the user was
    // looking at before.
    DataSet->open();

    QStringList campos;
    for (const QString &c : Campos.split(QLatin1Char(';'), Qt::SkipEmptyParts))
        campos << c.trimmed();
    QVariantList valores;
    if (campos.size() == 1) {
        // A single column takes Valores as it is; with several, each part is used untrimmed,
        // whereas the column names are trimmed.
        valores << Valores;
    } else {
        for (int i = 0; i < campos.size(); ++i)
            valores << (i < partes.size() ? partes[i] : QString());
    }
    const bool achou = DataSet->locate(campos, valores, db::LocSemCaixa);
    // A row gone in "M" or "D" keeps the mode's own message below.
    const bool sumiu = !achou && (modo == QLatin1String("M") || modo == QLatin1String("D"));
    // This comes before the mode is applied, so that no edit, append or delete starts on a changed
    // row. In "A", a loaded row that has vanished ends here and is not appended again. In "I", a
    // form that loaded no row and now finds one gets this conflict; the plain inclusion refusal is
    // for callers that loaded nothing to compare.
    if (!sumiu && !Carregada.confere(*DataSet, achou))
        return ResultadoRegra::conflito(modo == QLatin1String("D") ? MsgExclusaoNaoFeita() : MsgRegistroAlteradoPorOutro());

    if (modo == QLatin1String("A")) {
        if (achou)
            DataSet->edit();
        else
            DataSet->append();
        return ResultadoRegra();
    }
    if (modo == QLatin1String("I")) {
        if (achou)
            return ResultadoRegra::recusa(QStringLiteral("Falha na tentativa de inclusão"));
        DataSet->append();
        return ResultadoRegra();
    }
    if (modo == QLatin1String("M")) {
        if (!achou)
            return ResultadoRegra::recusa(QStringLiteral("Falha na tentativa de atualização"));
        DataSet->edit();
        return ResultadoRegra();
    }
    if (!achou)
        return ResultadoRegra::recusa(QStringLiteral("Falha na tentativa de exclusão"));
    // Only "D" gets this far, since the other three modes have returned. Unlike them it completes
    // its work here and leaves nothing for the caller to post.
    DataSet->deleteRecord();
    // A delete the data module refused was told by the data module itself.
    const ModuloDados *m = ModuloDados::doDataSet(DataSet);
    // The conflict carries an empty text because the user has already been told; it still keeps
    // the caller from taking the delete as done.
    return m && m->gravacaoRecusada(DataSet) ? ResultadoRegra::conflito(QString()) : ResultadoRegra();
}

bool InsModDel(db::DataSet *DataSet, const QString &Campos, const QString &Valores, const QString &Modo,
               const LinhaCarregada &Carregada)
{
    return MostraResultado(PreparaLinha(DataSet, Campos, Valores, Modo, Carregada));
}

// ---------------------------------------------------------------------------------------

QString TextoPlanoUDHUM()
{
    // Asking the system for the local time reads the time zone every time, and every post
    // stamps its row: the text, which goes to the minute, is kept for the UTC minute it was
    // made in (offsets from UTC are whole minutes, so the local minute turns with it) and
    // the user it names.  A clock installed in the system's place is asked every time.
    struct Feito
    {
        // Minus one matches no minute of the system clock, so the first call builds the text.
        qint64 minuto = -1;
        QString usuario, texto;
    };
    static Feito feito;
    const bool sistema = RelogioDoSistema();
    // Milliseconds divided by 60000 give whole minutes since the epoch, so 119999 is still minute
    // 1 and 120000 begins minute 2.
    const qint64 minuto = sistema ? QDateTime::currentMSecsSinceEpoch() / 60000 : -1;
    if (sistema && minuto == feito.minuto && feito.usuario == UsuarioAtual)
        return feito.texto;
    QString usuario = UsuarioAtual;
    if (usuario.size() < 10)
        usuario = usuario.leftJustified(10, QLatin1Char(' '));
    // Today as the short date (two-digit year) read back with the 1930..2029 year window,
    // written yyyymmdd; the time as hh:mm.  Built directly: every post stamps its row.
    const QDateTime agora = AgoraLocal();
    const QDate hoje = agora.date();
    const int aa = hoje.year() % 100;
    // The year 2029 gives 29 and then 2029; 2030 gives 30 and then 1930.
    const int ano = aa < 30 ? 2000 + aa : 1900 + aa;
    const QTime hora = agora.time();
    QString r;
    // Fifteen characters follow the user: a blank, eight for the date, a blank and five for the
    // time.
    r.reserve(usuario.size() + 15);
    r += usuario;
    r += QLatin1Char(' ');
    r += QString::number(ano).rightJustified(4, QLatin1Char('0'));
    r += QString::number(hoje.month()).rightJustified(2, QLatin1Char('0'));
    r += QString::number(hoje.day()).rightJustified(2, QLatin1Char('0'));
    r += QLatin1Char(' ');
    r += QString::number(hora.hour()).rightJustified(2, QLatin1Char('0'));
    r += QLatin1Char(':');
    r += QString::number(hora.minute()).rightJustified(2, QLatin1Char('0'));
    if (sistema)
        feito = Feito{minuto, UsuarioAtual, r};
    return r;
}

QString CarimboUDHUM(int Tipo)
{
    // The plain text changes once a minute (or with the user), and the cipher is a function
    // of text and key: the last stamp of each type is kept for the posts that follow it.
    struct Ultimo
    {
        QString plano, carimbo;
    };
    // Four entries let Tipo index the array directly; entry 0 stays unused.
    static Ultimo ultimos[4];
    const QString plano = TextoPlanoUDHUM();
    if (Tipo >= 1 && Tipo <= 3) {
        Ultimo &u = ultimos[Tipo];
        // The plain text is the cache key, so a new minute or user enciphers again. Each type has
        // its own entry because its digit is part of the key, and the same text gives a different
        // stamp for each.
        if (u.plano != plano || u.carimbo.isEmpty()) {
            u.carimbo = Cripto(QStringLiteral("C"), plano, QString::number(Tipo) + NomeInternoApp);
            u.plano = plano;
        }
        return u.carimbo;
    }
    return Cripto(QStringLiteral("C"), plano, QString::number(Tipo) + NomeInternoApp);
}

// Types 1 and 2 only fill the two columns and leave the post to the caller, as the row is already
// being inserted or edited. Type 3 runs a whole edit and post of its own, so the row is stored
// with Flag 3 before it is deleted.
void UDHUM(db::DataSet *DataSet, int Tipo)
{
    if (Tipo == 1 || Tipo == 2) {
        DataSet->campo(QStringLiteral("UDHUM")).setAsString(CarimboUDHUM(Tipo));
        DataSet->campo(QStringLiteral("Flag")).setAsInteger(Tipo);
    } else if (Tipo == 3) {
        DataSet->cancel();
        DataSet->edit();   // the after-edit event stamps it with type 2 meanwhile
        // These two assignments must follow edit, because its event writes type 2 into the same
        // columns and would otherwise have the last word.
        DataSet->campo(QStringLiteral("UDHUM")).setAsString(CarimboUDHUM(3));
        DataSet->campo(QStringLiteral("Flag")).setAsInteger(3);
        DataSet->post();
    } else {
        ShowMessage(QStringLiteral("Erro na rotina UDHUM"));
    }
}

// ---------------------------------------------------------------------------------------

namespace {

// The select of the highest integer value of Campo where Condicao holds.  A table whose number
// index (schema::ExpressaoNumero) is on that column and holds every row the condition takes
// (its condition is the same one, or that one "or" another) gives it as the first entry of the
// index, read from the top, that meets the condition and is all digits: a code that is not a
// number cannot be the highest integer.  Any other: the maximum over the rows.
QStringList sqlMaiorInteiro(const QString &Campo, const QString &Tabela, const QString &Condicao)
{
    const schema::Tabela *t = schema::TabelaDoCatalogo(Tabela);
    // Blanks and letter case are evened out on both sides for the comparison only; the statement
    // itself uses Condicao as given.
    const QString cond = Condicao.simplified().toUpper();
    const QString doIndice = t ? t->condicaoNumero.simplified().toUpper() : QString();
    // With the index condition "TIPO = 1 OR TIPO = 2", the condition "TIPO = 1" is covered as its
    // beginning, but "TIPO = 2" is not and goes to the maximum. The blank-OR-blank in the test
    // keeps "TIPO = 1" from matching "TIPO = 10". A condition with an OR of its own always takes
    // the slower path.
    const bool coberta = !cond.isEmpty() && (doIndice == cond || doIndice.startsWith(cond + QStringLiteral(" OR ")))
                         && !cond.contains(QLatin1String(" OR "));
    if (t && coberta && t->colunaNumero.compare(Campo.trimmed(), Qt::CaseInsensitive) == 0) {
        const QString expr = schema::ExpressaoNumero(Tabela);
        // Condicao stands in parentheses so that it stays one term between the two ANDs. The
        // descending order makes the first accepted row the highest one.
        return {QStringLiteral("select first 1 trim(%1) as VrMax from %2").arg(Campo, Tabela),
                QStringLiteral("where %1 > '' and (%2) and trim(%3) similar to '[0-9]+'").arg(expr, Condicao, Campo),
                QStringLiteral("order by %1 desc").arg(expr)};
    }
    QStringList sql{QStringLiteral("select max(cast(") + Campo + QStringLiteral(" as integer)) as VrMax from ") + Tabela};
    if (!Condicao.trimmed().isEmpty())
        sql << QStringLiteral("where ") + Condicao;
    return sql;
}

} // namespace

// Bruto returns the maximum as the database orders the column, so in a text column "9" comes after
// "10"; without it the values are ordered as integers. The increment reserves nothing: two
// stations that ask before either has saved get the same code.
ResultadoRegraCom<QString> MaiorValor(const QString &Campo, const QString &Tabela, const QString &Condicao, bool Bruto,
                                      bool Incrementa, int Digitos)
{
    try {
        db::DataSet &mv = maiorValor();
        mv.close();
        QStringList sql;
        if (Bruto) {
            sql << QStringLiteral("select max(") + Campo + QStringLiteral(") as VrMax from ") + Tabela;
            if (!Condicao.trimmed().isEmpty())
                sql << QStringLiteral("where ") + Condicao;
        } else {
            sql = sqlMaiorInteiro(Campo, Tabela, Condicao);
        }
        mv.setSql(sql);
        mv.open();
        QString valor = mv.isEmpty() ? QString() : mv.campo(QStringLiteral("VrMax")).asString();
        if (Bruto)
            return ResultadoRegraCom<QString>::feitoCom(valor);
        bool numero = false;
        // An empty or null result does not convert, so it becomes "0" below, and the first code
        // with Incrementa is 1.
        const qlonglong n = valor.trimmed().toLongLong(&numero);
        // "0600" read from the index is 600, as the cast gives it; none is "0".
        valor = numero ? QString::number(n) : QStringLiteral("0");
        mv.close();
        // The increment comes before the zeros: "0600" becomes 600, then 601, and with Digitos 4
        // ends as "0601".
        if (Incrementa && MotivoInteiro(valor).isEmpty())
            valor = QString::number(valor.trimmed().toLongLong() + 1);
        if (Digitos > 0)
            valor = ZeroEsquerda(valor, Digitos);
        return ResultadoRegraCom<QString>::feitoCom(valor);
    } catch (const std::exception &) {
        return ResultadoRegra::recusa(QStringLiteral("Falha na localização do valor máximo."));
    }
}

QString BuscaMaiorValor(const QString &Campo, const QString &Tabela, const QString &Condicao, bool Bruto,
                        bool Incrementa, int Digitos)
{
    const ResultadoRegraCom<QString> r = MaiorValor(Campo, Tabela, Condicao, Bruto, Incrementa, Digitos);
    // A refusal gives an empty text and not "0", so a form can tell a failure from an empty table
    // when Bruto is false.
    return MostraResultado(r) ? r.valor : QString();
}


int ContaRegistros(const QString &Tabela, const QString &Condicao)
{
    try {
        db::DataSet &mv = maiorValor();
        mv.close();
        QStringList sql{QStringLiteral("select count(*) as QtReg from ") + Tabela};
        if (!Condicao.trimmed().isEmpty())
            sql << QStringLiteral("where ") + Condicao;
        mv.setSql(sql);
        mv.open();
        // A count without grouping returns one row even for an empty table, so no test for an
        // empty dataset is needed.
        return mv.campo(QStringLiteral("QtReg")).asInteger();
    } catch (const std::exception &) {
        MsgErro(QStringLiteral("Falha na obtenção da quantidade de registros."));
        return 0;
    }
}

ResultadoRegraCom<QString> AvancaGerador(const QString &Gerador, int Incremento)
{
    try {
        db::DataSet &mv = maiorValor();
        mv.close();
        // RDB$DATABASE has a single row, so gen_id runs once for each opening. An Incremento of 0
        // reads the current value without advancing it, and a number already taken does not come
        // back when a transaction is rolled back.
        mv.setSql(QStringLiteral("select gen_id( ") + Gerador + QStringLiteral(", ") + QString::number(Incremento)
                  + QStringLiteral(") as ID_IncGenerator from RDB$DATABASE"));
        mv.open();
        return ResultadoRegraCom<QString>::feitoCom(mv.campo(QStringLiteral("ID_IncGenerator")).asString());
    } catch (const std::exception &) {
        // The refusal also carries "0" as its value, which is what IncGerador returns after
        // showing the message.
        return ResultadoRegraCom<QString>(ResultadoRegra::recusa(QStringLiteral("Falha na atualização do gerador de ID.")),
                                          QStringLiteral("0"));
    }
}

QString IncGerador(const QString &Gerador, int Incremento)
{
    const ResultadoRegraCom<QString> r = AvancaGerador(Gerador, Incremento);
    MostraResultado(r);
    return r.valor;
}

// ---------------------------------------------------------------------------------------

void InstalaDataHoraServidor(std::function<QDateTime()> fonte)
{
    fonteServidor() = std::move(fonte);
}

QString DataHoraServidor(int Modo)
{
    db::DataSet &mv = maiorValor();
    mv.close();
    // Date and time come from one statement, so both belong to the same moment.
    mv.setSql(QStringLiteral("select current_time as HrServidor, current_date as DtServidor from RDB$DATABASE"));
    mv.open();
    QDate data = mv.campo(QStringLiteral("DtServidor")).asDate();
    QTime hora = mv.campo(QStringLiteral("HrServidor")).asTime();
    if (fonteServidor()) {
        // The source is called once for both parts, so date and time cannot fall on different
        // sides of midnight.
        const QDateTime dh = fonteServidor()();
        data = dh.date();
        hora = dh.time();
    }
    const QString textoData = data.toString(QStringLiteral("dd/MM/yy"));
    const QString textoHora = hora.toString(QStringLiteral("hh:mm:ss"));
    if (Modo == 1)
        return textoData;
    if (Modo == 2)
        return textoHora;
    // The single blank is what ConfereDataHoraServidor splits on, as in "05/03/24 14:07:09".
    return textoData + QLatin1Char(' ') + textoHora;
}

bool ConfereDataHoraServidor()
{
    const QString servidor = DataHoraServidor(0);
    const QDate dataServidor = LeData(servidor.section(QLatin1Char(' '), 0, 0));
    const QTime horaServidor = LeHora(servidor.section(QLatin1Char(' '), 1, 1));
    const QString textoDataServidor = dataServidor.toString(QStringLiteral("dd/MM/yy"));
    const QString textoHoraServidor = horaServidor.toString(QStringLiteral("hh:mm:ss"));

    const QDateTime local = AgoraLocal();
    // The date is checked first, so below both times belong to the same day and their difference
    // stays under 24 hours, which fits in a QTime.
    if (dataServidor != local.date()) {
        MsgErro(QStringLiteral("Data do servidor : ") + textoDataServidor + QStringLiteral("\rData local : ")
                + local.date().toString(QStringLiteral("dd/MM/yy"))
                + QStringLiteral("\r\rData do servidor difere da data local.\r\rFavor corrija a data!"));
        return false;
    }
    const int ms = std::abs(horaServidor.msecsSinceStartOfDay() - local.time().msecsSinceStartOfDay());
    // The division drops the fraction: 10:00:00 against 10:10:00.900 is 600 seconds, "00:10:00",
    // and passes; one second more gives "00:10:01" and fails.
    const QString diferenca = QTime(0, 0).addSecs(ms / 1000).toString(QStringLiteral("hh:mm:ss"));
    // Comparing as text works because each part has two digits with leading zeros, so the order of
    // the texts is the order of the times.
    if (diferenca > QLatin1String("00:10:00")) {
        MsgErro(QStringLiteral("Hora do servidor : ") + textoHoraServidor + QStringLiteral("\rHora local : ")
                + local.time().toString(QStringLiteral("hh:mm:ss"))
                + QStringLiteral("\r\rHora do servidor difere da hora local em mais de dez minutos.\r\rFavor corrija a hora!"));
        return false;
    }
    return true;
}

// ---------------------------------------------------------------------------------------

ResultadoRegra DataNaRegra(const QDate &data)
{
    if (data.isValid())
        return ResultadoRegra();
    return ResultadoRegra::recusa(QStringLiteral("Data inválida."));
}

ResultadoRegra NaoNegativoNaRegra(const Fixo &valor)
{
    // Only values below zero are refused; zero itself passes.
    if (!(valor < Fixo()))
        return ResultadoRegra();
    return ResultadoRegra::recusa(QStringLiteral("O número informado não é um real válido."));
}

ResultadoRegra ValorNaColuna(const QString &tabela, const QString &coluna, const Fixo &valor)
{
    // The range is looked up under the table and column names joined by a dot.
    if (FaixaColuna::DaColuna(tabela + QLatin1Char('.') + coluna).contem(valor))
        return ResultadoRegra();
    return ResultadoRegra::recusa(QStringLiteral("Valor informado maior que o campo permite.  Gravação negada."));
}

ResultadoRegra CabeNaColuna(const QString &tabela, const QString &coluna, const QString &texto)
{
    const schema::Tabela *t = schema::TabelaDoCatalogo(tabela);
    const schema::Coluna *c = t ? t->coluna(coluna) : nullptr;
    // A table or column that the catalogue does not know, or one with no positive size, sets no
    // limit and the text passes. With a size of 30, a text of 30 characters passes and one of 31
    // is refused.
    if (!c || c->tamanho <= 0 || texto.size() <= c->tamanho)
        return ResultadoRegra();
    return ResultadoRegra::recusa(QStringLiteral("Texto informado maior que o campo permite.  Gravação negada."));
}

} // namespace vx
