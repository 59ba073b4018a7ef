/*
 * Reads, adds to and deletes from the correction letter of one document, addressed by its document
 * number. LeCarta takes a snapshot of the letter and its corrections outside any set of writes;
 * GravaCorrecao and ExcluiCorrecao each open one GravacaoConjunta, lock the rows first, check
 * again what they rely on, and only then write and confirm. A refusal or a changed record undoes
 * the set before returning, so letter and corrections change together or not at all. The naming
 * functions turn a code from 1 to 36 into its text, and the calculated fields use them for the
 * corrections' dataset. Rows with Flag 3 are left out of each query here.
 */
#include "fiscal_issued/padf_cc.h"

#include "core/db/campo.h"
#include "core/db/conexao.h"
#include "core/db/dataset.h"
#include "core/mensagens.h"
#include "core/modulos/modulo_dados.h"
#include "core/modulos/modulos.h"
#include "core/relogio.h"
#include "core/usecundaria.h"
#include "core/db/gravacao_conjunta.h"

#include <memory>

namespace vx::df {

using db::GravacaoConjunta;
using db::RegistroAlterado;

// The text holds accented letters in UTF-8, so it has to go through fromUtf8; each \r is a line
// break in the message.
const char *const MsgLimiteCorrecoes =
    "Atenção!!!\r\rA quantidade máxima de retificação por carta de correção é 7(sete)!\r\r"
    "Para incluir uma nova retificação favor excluir outra já existente.";
const char *const EspecVazia = "..............................";

namespace {

// The position is the code less one: "Natureza da Operação" sits at index 6 and is code 7.
// Corrections store the code and not the name, so reordering this table would change what stored
// letters say.
const char *const NomesFixos[31] = {
    "Razão Social", "Endereço", "Município", "Estado", "Nº de Inscrição no CNPJ/MF", "Nº de Inscrição Estadual",
    "Natureza da Operação", "Código Fiscal da Operação", "Via de Transporte", "Data de Emissão", "Data de Saída",
    "Unidade (produto)", "Quantidade (produto)", "Descrição do Produto", "Preço Unitário", "Valor do Produto",
    "Classificação Fiscal", "Alíquota do IPI", "Valor do IPI", "Base de Cálculo do IPI", "Valor Total da Nota",
    "Alíquota do ICMS", "Valor do ICMS", "Base de Cálculo do ICMS", "Nome do Transportador",
    "Endereço do Transportador", "Termo de Isenção do IPI", "Termo de Isenção do ICMS", "Peso-Bruto/Líquido",
    "Vol./Marca/Num/Quant.", "Rasuras"};

// A null connection means the program's own one, taken from FModule, which must exist by then.
db::Conexao &conCarta(db::Conexao *c)
{
    return c ? *c : *FModule->conexao();
}

// Follows the same rule as conCarta: the set of writes runs on the given connection, or on its own
// default when there is none.
std::unique_ptr<GravacaoConjunta> gravacaoCarta(db::Conexao *c)
{
    return c ? std::make_unique<GravacaoConjunta>(c) : std::make_unique<GravacaoConjunta>();
}

// A null column becomes an invalid date, so callers can test isValid and compare a missing date
// with another one directly.
QDate dataDe(const QVariant &v)
{
    return v.isNull() ? QDate() : v.toDate();
}

// The letter's own rows locked for the set of writes: its document's header and its letter.
void bloqueiaCarta(GravacaoConjunta &g, const QString &numero)
{
    // The header comes first because it exists even when the letter does not: with no PADFCC row
    // yet, this is the lock that makes two stations creating the same letter wait for each other.
    // Save and deletion both lock in this order, header then letter, so they cannot hold one row
    // each and wait for the other.
    g.bloqueia({QStringLiteral("select Codigo from PADF where Flag <> 3"),
                QStringLiteral("and Codigo = cast(:N as varchar(10))"), QStringLiteral("with lock")},
               {{QStringLiteral("N"), numero}});
    g.bloqueia({QStringLiteral("select Codigo from PADFCC where Flag <> 3"),
                QStringLiteral("and CodDF = cast(:N as varchar(10))"), QStringLiteral("with lock")},
               {{QStringLiteral("N"), numero}});
}

// Opens the letter through the module's dataset as part of the set of writes. The lowest code
// comes first, the same row LeCarta picks, so reading and writing agree on the letter.
db::DataSet *abreCartaEm(GravacaoConjunta &g, const QString &numero)
{
    db::DataSet *cc = g.conjunto(FModuleSif->IBDSPADFCC);
    cc->setSql(QStringList{QStringLiteral("select * from PADFCC"), QStringLiteral("where Flag <> 3"),
                           QStringLiteral("and CodDF = cast(:N as varchar(10))"), QStringLiteral("order by Codigo")});
    cc->setParametro(QStringLiteral("N"), numero);
    cc->open();
    return cc;
}

} // namespace

// Codes 32 to 36 map to positions 0 to 4 of livres; a list that is too short gives an empty name
// instead of failing. A code outside 1 to 36 gives a visible error text, not an empty one.
QString NomeEspecificacao(int codigo, const QStringList &livres)
{
    if (codigo >= 1 && codigo <= 31)
        return QString::fromUtf8(NomesFixos[codigo - 1]);
    if (codigo >= 32 && codigo <= 36)
        return livres.value(codigo - 32);
    return QStringLiteral("ErroErroErroErroErro");
}

QString TextoEspecificacao(int codigo, const QStringList &livres)
{
    QString nome = NomeEspecificacao(codigo, livres);
    // The dots replace a blank free name only. A code above 36 already carries the error text, so
    // it passes through unchanged.
    if (codigo >= 32 && nome.trimmed().isEmpty())
        nome = QString::fromLatin1(EspecVazia);
    return ZeroEsquerda(QString::number(codigo), 2) + QStringLiteral(" - ") + nome;
}

bool CartaDF::corrige(int espec) const
{
    for (const CorrecaoDF &c : correcoes)
        if (c.espec == espec)
            return true;
    return false;
}

// With no letter stored, existe stays false and the other fields keep their defaults; numero is
// filled in, trimmed, either way.
CartaDF LeCarta(const QString &numero, db::Conexao *conexao)
{
    CartaDF r;
    r.numero = numero.trimmed();
    const auto cartas = conCarta(conexao).linhas(
        QStringLiteral("select Codigo, DtCarta, SerieNum, SerieDt, Espec32, Espec33, Espec34, Espec35, Espec36 "
                       "from PADFCC where Flag <> 3 and CodDF = cast(? as varchar(10)) order by Codigo"),
        {r.numero});
    if (!cartas.empty()) {
        const QVariantList &l = cartas.front();
        r.existe = true;
        r.codigo = l.value(0).toInt();
        r.dtCarta = dataDe(l.value(1));
        r.serie = l.value(2).toString();
        r.serieDt = dataDe(l.value(3));
        // The first four columns are the letter's own, so column 4 + i is ESPEC32 + i. Indexing
        // livres is valid because CartaDF starts it with five entries.
        for (int i = 0; i < 5; ++i)
            r.livres[i] = l.value(4 + i).toString();
    }
    // Corrections are read even when no letter row was found. Their order here is the order the
    // grid and the print show them in.
    for (const QVariantList &l : conCarta(conexao).linhas(
             QStringLiteral("select Codigo, Espec, Obs1, Obs2, Obs3, Obs4, Obs5 from PADFCCEspec "
                            "where Flag <> 3 and CodDF = cast(? as varchar(10)) order by Espec, Codigo"),
             {r.numero})) {
        CorrecaoDF c;
        c.codigo = l.value(0).toInt();
        c.espec = l.value(1).toInt();
        // The text is stored in five pieces, OBS1 to OBS5, joined here with nothing between them;
        // a null piece adds nothing.
        for (int i = 2; i <= 6; ++i)
            c.obs += l.value(i).toString();
        r.correcoes.push_back(c);
    }
    return r;
}

// Checks in the order the user should correct things, then writes the letter if it is new or
// changed, and last the correction, which needs the letter's code.
ResultadoRegra GravaCorrecao(const DadosCarta &d, int espec, const QString &texto, db::Conexao *conexao)
{
    const QString numero = d.numero.trimmed();
    auto falta = [](const QString &oque, const QString &campo) {
        return ResultadoRegra::recusa(QStringLiteral("Tem que ser informado ") + oque, TipoMsg::Erro, campo);
    };
    // This first check works on an unlocked snapshot. It refuses the plain cases before any
    // transaction begins, and the limit is counted again further down.
    const CartaDF atual = LeCarta(numero, conexao);
    if (int(atual.correcoes.size()) >= MaxCorrecoes) {
        return ResultadoRegra::recusa(QString::fromUtf8(MsgLimiteCorrecoes), TipoMsg::Cuidado);
    }
    if (d.serie.trimmed().isEmpty())
        return falta(QStringLiteral("série do documento fiscal"), QStringLiteral("EdSerie"));
    if (!d.serieDt.isValid())
        return falta(QStringLiteral("data da série do documento fiscal"), QStringLiteral("MEdSerieDt"));
    if (espec < 1 || espec > QtEspecificacoes)
        return falta(QStringLiteral("especificação da correção"), QStringLiteral("CBoxEspec"));
    // A free name is required when this correction uses it or a stored one does. With espec 33
    // chosen and 35 already stored, names 33 and 35 must be filled, while 32, 34 and 36 may stay
    // blank.
    for (int n = 32; n <= 36; ++n)
        if (d.livres.value(n - 32).trimmed().isEmpty() && (espec == n || atual.corrige(n)))
            return falta(QStringLiteral("descrição da especificação %1").arg(n), QStringLiteral("EdEspec%1").arg(n));

    std::unique_ptr<GravacaoConjunta> g = gravacaoCarta(conexao);
    try {
        bloqueiaCarta(*g, numero);
        // the limit again, under the lock
        db::DataSet *qt = g->consulta({QStringLiteral("select count(*) as Qt from PADFCCEspec"),
                                       QStringLiteral("where Flag <> 3 and CodDF = cast(:N as varchar(10))")});
        qt->setParametro(QStringLiteral("N"), numero);
        qt->open();
        // Another station may have added a correction since the snapshot was read. Counting after
        // the lock means the number cannot grow before this insert is confirmed.
        if (qt->campo(QStringLiteral("QT")).asInteger() >= MaxCorrecoes) {
            g->desfaz();
            return ResultadoRegra::recusa(QString::fromUtf8(MsgLimiteCorrecoes), TipoMsg::Cuidado);
        }
        db::DataSet *cc = abreCartaEm(*g, numero);
        // Compares the stored letter with the form's data after the same trim and upper case the
        // save applies, so a difference in typing case alone does not cause a write.
        auto igual = [&] {
            if (cc->campo(QStringLiteral("SERIENUM")).asString() != d.serie.trimmed().toUpper()
                || dataDe(cc->campo(QStringLiteral("SERIEDT")).valor()) != d.serieDt)
                return false;
            for (int i = 0; i < 5; ++i)
                if (cc->campo(QStringLiteral("ESPEC%1").arg(32 + i)).asString() != d.livres.value(i).trimmed().toUpper())
                    return false;
            return true;
        };
        const bool existe = !cc->isEmpty();
        if (!existe || !igual()) {
            if (existe) {
                cc->first();
                cc->edit();
            } else {
                cc->append();
                // The date is set only when the letter is created; a later change of series or
                // names keeps the original one.
                cc->campo(QStringLiteral("DTCARTA")).setValor(HojeLocal());
            }
            cc->campo(QStringLiteral("CODDF")).setAsString(numero);
            cc->campo(QStringLiteral("SERIENUM")).setAsString(d.serie.trimmed().toUpper().left(5));
            cc->campo(QStringLiteral("SERIEDT")).setValor(d.serieDt);
            for (int i = 0; i < 5; ++i)
                cc->campo(QStringLiteral("ESPEC%1").arg(32 + i)).setAsString(d.livres.value(i).trimmed().toUpper().left(25));
            g->grava(cc);
            cc = abreCartaEm(*g, numero);   // the code the database gave
        }
        cc->first();
        // The new correction points to its letter through CODCC, so this code must be read after
        // the letter has been written and reopened.
        const int codCarta = cc->campo(QStringLiteral("CODIGO")).asInteger();
        db::DataSet *es = g->conjunto(FModuleSif->IBDSPADFCCEspec);
        es->setSql(QStringList{QStringLiteral("select * from PADFCCEspec"), QStringLiteral("where Flag <> 3"),
                               QStringLiteral("and CodDF = cast(:N as varchar(10))")});
        es->setParametro(QStringLiteral("N"), numero);
        es->open();
        es->append();
        es->campo(QStringLiteral("CODDF")).setAsString(numero);
        es->campo(QStringLiteral("CODCC")).setAsInteger(codCarta);
        es->campo(QStringLiteral("ESPEC")).setAsInteger(espec);
        const QString t = texto.trimmed().toUpper();
        // Cuts the text into pieces of 50. A text of 120 characters fills OBS1 and OBS2, puts the
        // last 20 in OBS3 and leaves OBS4 and OBS5 empty; anything past 250 is dropped.
        for (int i = 0; i < 5; ++i)
            es->campo(QStringLiteral("OBS%1").arg(i + 1)).setAsString(t.mid(i * 50, 50));
        g->grava(es);
        g->confirma();
        return ResultadoRegra();
    } catch (const RegistroAlterado &) {
        // Only a record changed by someone else becomes a conflict result; other exceptions pass
        // on to the caller.
        g->desfaz();
        return ResultadoRegra::conflito();
    }
}

ResultadoRegra ExcluiCorrecao(const QString &numero, int codigo, db::Conexao *conexao)
{
    const QString n = numero.trimmed();
    std::unique_ptr<GravacaoConjunta> g = gravacaoCarta(conexao);
    try {
        bloqueiaCarta(*g, n);
        db::DataSet *es = g->conjunto(FModuleSif->IBDSPADFCCEspec);
        es->setSql(QStringList{QStringLiteral("select * from PADFCCEspec"), QStringLiteral("where Flag <> 3"),
                               QStringLiteral("and CodDF = cast(:N as varchar(10))"), QStringLiteral("and Codigo = :C")});
        // Number and code must both match, so a code belonging to another document finds nothing
        // and ends as a conflict, as does a correction already deleted elsewhere.
        es->setParametro(QStringLiteral("N"), n);
        es->setParametro(QStringLiteral("C"), codigo);
        es->open();
        if (es->isEmpty()) {
            g->desfaz();
            return ResultadoRegra::conflito();
        }
        es->first();
        g->marcaExcluido(es);
        // what the remaining corrections use
        db::DataSet *resto = g->consulta({QStringLiteral("select Espec from PADFCCEspec"),
                                          QStringLiteral("where Flag <> 3 and CodDF = cast(:N as varchar(10))")});
        resto->setParametro(QStringLiteral("N"), n);
        resto->open();
        // Indexed directly by code, hence one entry more than there are especificações; entry 0 is
        // unused.
        bool usada[QtEspecificacoes + 1] = {};
        int restantes = 0;
        for (resto->first(); !resto->eof(); resto->next()) {
            const int e = resto->campo(QStringLiteral("ESPEC")).asInteger();
            // A stored code out of range must not index the array, but its row still counts below,
            // so the letter is not deleted while that row remains.
            if (e >= 1 && e <= QtEspecificacoes)
                usada[e] = true;
            ++restantes;
        }
        db::DataSet *cc = abreCartaEm(*g, n);
        if (!cc->isEmpty()) {
            cc->first();
            if (restantes == 0) {
                g->marcaExcluido(cc);
            } else {
                // The letter is written only if some unused free name is still filled. With 07 and
                // 33 remaining, ESPEC33 is kept and 32, 34, 35 and 36 are cleared.
                bool muda = false;
                for (int e = 32; e <= 36; ++e)
                    if (!usada[e] && !cc->campo(QStringLiteral("ESPEC%1").arg(e)).asString().isEmpty())
                        muda = true;
                if (muda) {
                    cc->edit();
                    for (int e = 32; e <= 36; ++e)
                        if (!usada[e])
                            cc->campo(QStringLiteral("ESPEC%1").arg(e)).setAsString(QString());
                    g->grava(cc);
                }
            }
        }
        g->confirma();
        return ResultadoRegra();
    } catch (const RegistroAlterado &) {
        g->desfaz();
        return ResultadoRegra::conflito();
    }
}

void InstalaCalculadosCarta()
{
    if (!FModuleSif)
        return;
    // Runs for each row of the corrections' dataset and takes the free names from the current row
    // of the letter's dataset, so that one should be open on the same letter.
    FModuleSif->IBDSPADFCCEspec->onCalcFields = [](db::DataSet &ds) {
        QString obs;
        for (int i = 1; i <= 5; ++i)
            if (db::Campo *c = ds.procuraCampo(QStringLiteral("OBS%1").arg(i)))
                obs += c->asString();
        QStringList livres;
        db::DataSet *cc = FModuleSif->IBDSPADFCC;
        for (int e = 32; e <= 36; ++e) {
            // An entry is added even when the letter is closed, empty or lacks the field, so that
            // the positions in livres still match codes 32 to 36.
            db::Campo *c = cc->active() && !cc->isEmpty() ? cc->procuraCampo(QStringLiteral("ESPEC%1").arg(e)) : nullptr;
            livres << (c ? c->asString() : QString());
        }
        db::Campo *ce = ds.procuraCampo(QStringLiteral("ESPEC"));
        // Without an ESPEC field the code is 0, which NomeEspecificacao turns into its error text.
        const int espec = ce ? ce->asInteger() : 0;
        const QString nome = NomeEspecificacao(espec, livres);
        if (db::Campo *c = ds.procuraCampo(QStringLiteral("Obs")))
            c->setAsString(obs);
        if (db::Campo *c = ds.procuraCampo(QStringLiteral("EspecDescr1")))
            c->setAsString(nome);
        if (db::Campo *c = ds.procuraCampo(QStringLiteral("EspecDescr2")))
            c->setAsString(ZeroEsquerda(QString::number(espec), 2) + QStringLiteral(" - ") + nome);
    };
}

} // namespace vx::df
