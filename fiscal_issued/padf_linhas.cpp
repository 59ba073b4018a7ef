/*
 * Writes the items and duplicatas of an issued document to the database one at a time, and counts
 * or sums those stored. Each write or deletion runs in its own GravacaoConjunta, which ends either
 * in confirma or, through recusaLinha and conflitoLinha, in desfaz. The two saves first lock the
 * document numbering with reservaNumero and run under GravaComNumeracao, which is given a function
 * for a single try; the deletions do not touch the numbering. Rows whose Flag is 3 are left out of
 * the lines and receivables read here. The printed-line limit relies on the description being cut
 * the same way when it is counted and when it is stored.
 */
#include "fiscal_issued/padf_linhas.h"

#include "core/db/campo.h"
#include "core/db/conexao.h"
#include "core/db/dataset.h"
#include "core/valores.h"
#include "core/mensagens.h"
#include "core/modulos/modulo_dados.h"
#include "core/modulos/modulos.h"
#include "core/usecundaria.h"
#include "finance/financeiro_regras.h"
#include "fiscal_issued/df_regras.h"
#include "core/db/gravacao_conjunta.h"

#include <memory>

namespace vx::df {

using db::GravacaoConjunta;
using db::RegistroAlterado;

const char *const MsgNumeroTomado =
    "Documento fiscal já utilizado por outro documento.  Informe outro número!";

namespace {

// With no connection given, the plain readers below use the one of the main module.
db::Conexao &conLinhas(db::Conexao *c)
{
    return c ? *c : *FModule->conexao();
}

// Reads what is committed, so that the numbering, locked after the set began, is locked as
// it stands then.
std::unique_ptr<GravacaoConjunta> gravacaoLinhas(db::Conexao *c)
{
    const auto leitura = GravacaoConjunta::Leitura::Confirmada;
    return c ? std::make_unique<GravacaoConjunta>(c, leitura) : std::make_unique<GravacaoConjunta>(leitura);
}

// Undoes the set before the refusal goes back, so the numbering is not kept locked while the user
// reads the message.
ResultadoRegra recusaLinha(GravacaoConjunta &g, const QString &msg)
{
    g.desfaz();
    return ResultadoRegra::recusa(msg);
}

// For a record that another station changed or removed after it was read or shown: nothing of the
// set is kept.
ResultadoRegra conflitoLinha(GravacaoConjunta &g)
{
    g.desfaz();
    return ResultadoRegra::conflito();
}

// Locks the numbering for this set of writes (until it ends), which takes the number when
// the form thinks the document new.  Why the set may not go on ("" when it may): the
// numbering stayed busy (ocupadaPor: the station holding it, when one may end it), or
// another document took the number.
QString reservaNumero(GravacaoConjunta &g, const QString &numero, bool documentoNovo, std::optional<DonoVez> &ocupadaPor)
{
    // The holder goes out through ocupadaPor beside the text, because the message alone would not
    // let the caller tell who has the numbering.
    if (const ResultadoRegraCom<std::optional<DonoVez>> vez = BloqueiaNumeracao(g); !vez) {
        ocupadaPor = vez.valor;
        return vez.mensagem;
    }
    // A stored document already owns its number, and the query below would find its own header and
    // refuse it.
    if (!documentoNovo)
        return QString();
    // A header with Flag 3 still holds its number if it was printed and NF-e is in use. With Flag
    // 3 and Print 'Sim' the count is 1 in NF-e mode and 0 outside it.
    db::DataSet *q = g.consulta({QStringLiteral("select count(*) as Qt from PADF"),
                                 QStringLiteral("where (Flag <> 3 or (Print = 'Sim' and cast(:NFE as varchar(3)) = 'Sim'))"),
                                 QStringLiteral("and Codigo = cast(:N as varchar(10))")});
    q->setParametro(QStringLiteral("NFE"), ModoNFe() ? QStringLiteral("Sim") : QStringLiteral("Não"));
    q->setParametro(QStringLiteral("N"), numero.trimmed());
    q->open();
    return q->campo(QStringLiteral("QT")).asInteger() == 0 ? QString() : QString::fromUtf8(MsgNumeroTomado);
}

// Printed lines taken by a stored item: one for the item itself and one for each description
// column that is not blank. It must count as LinhasNecessarias does, or the limit would compare
// unlike figures. An item with DESCR1 and DESCR2 filled takes 3.
int linhasDoRegistro(db::DataSet *ds)
{
    int n = 1;
    for (int i = 1; i <= 5; ++i)
        if (!ds->campo(QStringLiteral("DESCR%1").arg(i)).asString().trimmed().isEmpty())
            ++n;
    return n;
}

// Cuts the code from a list entry of the form code, spaced dash, text: "40 - abc" gives "40". An
// entry without the separator is returned whole, trimmed.
QString antesDoTraco(const QString &entrada)
{
    const int p = entrada.indexOf(QLatin1String(" - "));
    return (p < 0 ? entrada : entrada.left(p)).trimmed();
}

// Why the duplicata may not change ("" when it may), acao ending the message.
QString motivoDuplicata(GravacaoConjunta &g, const QString &codigo, const QString &acao)
{
    // The live RecPC rows are counted along with each receivable, so one with payments on account
    // is held back even when its own BAIXA and VRCONTA raise no objection.
    db::DataSet *q = g.consulta(
        {QStringLiteral("select r.Codigo, r.Tipo, r.Baixa, r.VrConta,"),
         QStringLiteral("(select count(*) from RecPC p where p.Flag <> 3 and p.CodDoc = r.Codigo) as QtPC"),
         QStringLiteral("from Rec r where r.Flag <> 3 and r.Codigo = cast(:C as varchar(20))")});
    q->setParametro(QStringLiteral("C"), codigo);
    q->open();
    // The first row with a reason ends the search, and the message shows that row's code and type.
    for (q->first(); !q->eof(); q->next()) {
        QString motivo = financeiro::MotivoRecBloqueado(q->campo(QStringLiteral("BAIXA")).asString(),
                                                        q->campo(QStringLiteral("VRCONTA")).asFixo());
        if (motivo.isEmpty() && q->campo(QStringLiteral("QTPC")).asInteger() > 0)
            motivo = QStringLiteral("Documento já recebeu valor por conta.");
        if (!motivo.isEmpty())
            return QStringLiteral("Nº do Documento : ") + q->campo(QStringLiteral("CODIGO")).asString()
                   + QStringLiteral("\rTipo : ") + q->campo(QStringLiteral("TIPO")).asString() + QStringLiteral("\r\r")
                   + motivo + QStringLiteral("\r") + acao;
    }
    return QString();
}

} // namespace

// --- Printed lines --------------------------------------------------------------------------

QStringList PartesDescricao(const QString &descricao)
{
    // Gives five pieces of up to 50 characters, which go to DESCR1 to DESCR5. A text of 120
    // characters gives 50, 50, 20 and two empty pieces; beyond 250 the rest is dropped. Callers
    // index the list from 0 to 4 and depend on the empty pieces being there.
    QStringList r;
    for (int i = 0; i < 5; ++i)
        r << descricao.mid(i * 50, 50).trimmed();
    return r;
}

int LinhasNecessarias(const QString &descricao, bool suframa, bool simples)
{
    // For a description of 120 characters, with suframa and without simples, this gives 1 + 3 + 4
    // = 8.
    int n = 1;
    for (const QString &p : PartesDescricao(descricao))
        if (!p.isEmpty())
            ++n;
    // These extra lines are room asked for on top of the item being entered. They are not stored
    // with it, so linhasDoRegistro and LinhasUsadas do not count them afterwards.
    if (suframa)
        n += 4;
    if (simples)
        n += 2;
    return n;
}

int LinhasUsadas(const QString &numero, db::Conexao *conexao)
{
    // The same count as linhasDoRegistro, made with a direct query and outside any set of writes.
    // A change to how lines are counted has to be made in both, and in LinhasNecessarias.
    int n = 0;
    for (const QVariantList &l :
         conLinhas(conexao).linhas(QStringLiteral("select Descr1, Descr2, Descr3, Descr4, Descr5 from PADFItem "
                                                  "where Flag <> 3 and CodDF = cast(? as varchar(10))"),
                                   {numero.trimmed()})) {
        ++n;
        for (const QVariant &v : l)
            if (!v.toString().trimmed().isEmpty())
                ++n;
    }
    return n;
}

QString MsgLinhasExcedidas(int usadas, int necessarias, int maximo)
{
    return QStringLiteral("Já foram incluidas ") + QString::number(usadas) + QStringLiteral(" linhas nos itens.")
           + QStringLiteral("\r") + QStringLiteral("O item atual requer mais ") + QString::number(necessarias)
           + QStringLiteral(" linha(s).") + QStringLiteral("\r\r")
           + QStringLiteral(" Seu Documento Fiscal está configurado para aceitar apenas ") + QString::number(maximo)
           + QStringLiteral(" linhas para os itens.") + QStringLiteral("\r\r")
           + QStringLiteral("Inclusão do item atual cancelada.");
}

QString MsgItensCompletos(int itens, int maximo)
{
    return QStringLiteral("Já foram incluidos ") + QString::number(itens)
           + QStringLiteral(" produtos.  Seu Documento Fiscal está configurado para aceitar") + QStringLiteral(" apenas ")
           + QString::number(maximo)
           + QStringLiteral(" produto(s).  Só será permitido nova inclusão com a eliminação de um item já presente.");
}

// --- A line ---------------------------------------------------------------------------------

QString CSTDe(const QString &origem, const QString &tribIcms)
{
    // The first character of the origin followed by the code of the taxation: "0 - abc" and "40 -
    // def" give "040". An empty origin adds nothing, which leaves the result one character
    // shorter.
    return origem.trimmed().left(1) + antesDoTraco(tribIcms);
}

Linha LinhaDoRegistro(db::DataSet *ds)
{
    // Reads back the figures gravaItem stores from item.v, so a new figure in Linha needs a column
    // in both places. The dataset must stand on a row and have all these columns. Computed tax
    // values are not among them: they come from CalculaLinha.
    auto f = [ds](const char *n) { return ds->campo(QLatin1String(n)).asFixo(); };
    Linha l;
    l.quant = f("QUANT");
    l.vrBruto = f("VRBRUTO");
    l.vrLiq = f("VRLIQ");
    l.nBase = f("NBASEICMS");
    l.nAliq = f("NICMS");
    l.aAgreBase = f("AICMSAGREBASE");
    l.aAgre = f("AICMSAGRE");
    l.aBase = f("ABASEICMS");
    l.aAliq = f("AICMS");
    l.iBase = f("IBASEICMS");
    l.iAliq = f("IICMS");
    l.baseIpi = f("BASEIPI");
    l.iIpi = f("IIPI");
    l.oIpi = f("OIPI");
    l.nIpi = f("NIPI");
    l.pesoBruto = f("PESOBRUTO");
    l.pesoLiq = f("PESOLIQ");
    return l;
}

// One try of GravaItem, in a set of writes of its own.
static ResultadoRegra gravaItem(const QString &numero, const ItemDF &item, const LimiteLinhas &limite, bool documentoNovo,
                                db::Conexao *conexao, std::optional<DonoVez> &ocupadaPor)
{
    const int dec = Decimais();
    const QString n = numero.trimmed();
    std::unique_ptr<GravacaoConjunta> g = gravacaoLinhas(conexao);
    try {
        // Locked before the lines are read, so no other item saved through here can slip in
        // between the count of printed lines and the write.
        if (const QString recusa = reservaNumero(*g, n, documentoNovo, ocupadaPor); !recusa.isEmpty())
            return recusaLinha(*g, recusa);
        db::DataSet *it = g->conjunto(FModuleSif->IBDSPADFItem);
        // Brings every live line of the document and not only the one being saved, because the
        // limit applies to their total.
        it->setSql(QStringList{QStringLiteral("select * from PADFItem"), QStringLiteral("where Flag <> 3"),
                               QStringLiteral("and CodDF = cast(:N as varchar(10))")});
        it->setParametro(QStringLiteral("N"), n);
        it->open();
        // the printed lines in use, this line's old ones included, and the one to replace
        int usadas = 0;
        bool achou = false;
        for (it->first(); !it->eof(); it->next()) {
            usadas += linhasDoRegistro(it);
            // Product, CODCOR and CODTIPO together tell one line from another, without regard to
            // case. The loop does not stop at a match, since the lines after it still have to be
            // counted.
            if (!achou && it->campo(QStringLiteral("CODPROD")).asString().compare(item.codProd, Qt::CaseInsensitive) == 0
                && it->campo(QStringLiteral("CODCOR")).asString().compare(item.codCor, Qt::CaseInsensitive) == 0
                && it->campo(QStringLiteral("CODTIPO")).asString().compare(item.codTipo, Qt::CaseInsensitive) == 0)
                achou = true;
        }
        const int necessarias = LinhasNecessarias(item.descricao, limite.suframa, limite.simples);
        // An altered item needs room for its new lines on top of its old ones. With a maximum of
        // 20 and 17 in use, an item of 3 lines fits exactly; with 18 in use it is refused, even if
        // some of those 18 are its own.
        if (limite.maximo < usadas + necessarias)
            return recusaLinha(*g, MsgLinhasExcedidas(usadas, necessarias, limite.maximo));
        if (achou) {
            // The counting loop ran to the end of the dataset, so the cursor has to be brought
            // back to the matching line before edit. The test must stay equal to the one above.
            for (it->first(); !it->eof(); it->next())
                if (it->campo(QStringLiteral("CODPROD")).asString().compare(item.codProd, Qt::CaseInsensitive) == 0
                    && it->campo(QStringLiteral("CODCOR")).asString().compare(item.codCor, Qt::CaseInsensitive) == 0
                    && it->campo(QStringLiteral("CODTIPO")).asString().compare(item.codTipo, Qt::CaseInsensitive) == 0)
                    break;
            // Entering an item that is already on the document replaces that line; the quantities
            // are not added together.
            it->edit();
        } else {
            it->append();
        }
        auto c = [it](const char *nome) -> db::Campo & { return it->campo(QLatin1String(nome)); };
        // An empty QVariant clears the column. On an edited line this removes figures left from
        // its earlier version.
        auto nulo = [&c](const char *nome) { c(nome).setValor(QVariant()); };
        // The computed values only decide which tax columns are kept. What is stored are the bases
        // and rates as entered.
        const ValoresLinha calc = CalculaLinha(item.v, dec);
        c("CODDF").setAsString(n);
        c("CODPROD").setAsString(item.codProd.trimmed());
        c("PROD").setAsString(item.prod);
        const QStringList partes = PartesDescricao(item.descricao);
        // All five columns are written, the unused ones with empty text, so a shorter description
        // leaves nothing of the old one behind.
        for (int i = 0; i < 5; ++i)
            it->campo(QStringLiteral("DESCR%1").arg(i + 1)).setAsString(partes[i]);
        c("CODCOR").setAsString(item.codCor.trimmed());
        c("CODTIPO").setAsString(item.codTipo.trimmed());
        c("QUANT").setAsFixo(item.v.quant);
        c("VRLIQ").setAsFixo(item.v.vrLiq);
        c("VRBRUTO").setAsFixo(item.v.vrBruto);
        c("UNID").setAsString(item.unid.trimmed());
        // A CFOP field without a single digit counts as not filled in and is stored empty.
        c("CFOP").setAsString(TemDigito(item.cfop) ? item.cfop.trimmed() : QString());
        c("CF").setAsString(item.cf);
        c("NCM").setAsString(item.ncm);
        // Only the weights are rounded here, to three decimals; quantity, values, bases and rates
        // go in as they arrive.
        c("PESOBRUTO").setAsFixo(item.v.pesoBruto.arredonda(3));
        c("PESOLIQ").setAsFixo(item.v.pesoLiq.arredonda(3));
        c("CST").setAsString(CSTDe(item.origem, item.tribIcms));
        c("CODICMS").setAsString(DoisPrimeiros(item.codIcms));
        // A tax whose value is zero leaves its base and rates empty, whatever was typed.
        if (!calc.nVrIcms.ehZero()) {
            c("NBASEICMS").setAsFixo(item.v.nBase);
            c("NICMS").setAsFixo(item.v.nAliq);
        } else {
            nulo("NBASEICMS");
            nulo("NICMS");
        }
        // The five columns are kept or cleared together, so a line never has a rate without its
        // base or a type without either.
        if (!calc.aVrIcms.ehZero()) {
            c("ABASEICMS").setAsFixo(item.v.aBase);
            c("AICMSAGREBASE").setAsFixo(item.v.aAgreBase);
            c("AICMSAGRE").setAsFixo(item.v.aAgre);
            c("AICMS").setAsFixo(item.v.aAliq);
            c("ATIPOICMS").setAsString(DoisPrimeiros(item.aTipo));
        } else {
            for (const char *col : {"ABASEICMS", "AICMSAGREBASE", "AICMSAGRE", "AICMS", "ATIPOICMS"})
                nulo(col);
        }
        if (!calc.iVrIcms.ehZero()) {
            c("IBASEICMS").setAsFixo(item.v.iBase);
            c("IICMS").setAsFixo(item.v.iAliq);
            c("ITIPOICMS").setAsString(DoisPrimeiros(item.iTipo));
        } else {
            for (const char *col : {"IBASEICMS", "IICMS", "ITIPOICMS"})
                nulo(col);
        }
        // The three rates share one base and one code, so these are cleared only when all three
        // values are zero. If just one rate yields a value, the other two are stored beside it as
        // entered.
        if (calc.iVrIpi.ehZero() && calc.oVrIpi.ehZero() && calc.nVrIpi.ehZero()) {
            for (const char *col : {"CODIPI", "BASEIPI", "IIPI", "OIPI", "NIPI"})
                nulo(col);
        } else {
            c("CODIPI").setAsString(DoisPrimeiros(item.codIpi));
            c("BASEIPI").setAsFixo(item.v.baseIpi);
            c("IIPI").setAsFixo(item.v.iIpi);
            c("OIPI").setAsFixo(item.v.oIpi);
            c("NIPI").setAsFixo(item.v.nIpi);
        }
        // The line is handed to the set first and the set is then confirmed; until confirma
        // nothing is final, and the numbering stays locked.
        g->grava(it);
        g->confirma();
        return ResultadoRegra();
    } catch (const RegistroAlterado &) {
        return conflitoLinha(*g);
    }
}

ResultadoRegra GravaItem(const QString &numero, const ItemDF &item, const LimiteLinhas &limite, bool documentoNovo,
                         db::Conexao *conexao)
{
    // The function passed in is one complete try: it opens a new set and reads the lines afresh,
    // so no state is carried from one try to the next except ocupadaPor.
    return GravaComNumeracao<ResultadoRegra>(conexao, [&](std::optional<DonoVez> &ocupadaPor) {
        return gravaItem(numero, item, limite, documentoNovo, conexao, ocupadaPor);
    });
}

ResultadoRegra ExcluiItem(const QString &numero, const QString &codProd, const QString &codCor, const QString &codTipo,
                          db::Conexao *conexao)
{
    // No numbering is locked here, since a deletion cannot take a number. The caller gives the key
    // as the stored line has it, because the query compares the three codes as they are.
    std::unique_ptr<GravacaoConjunta> g = gravacaoLinhas(conexao);
    try {
        db::DataSet *it = g->conjunto(FModuleSif->IBDSPADFItem);
        it->setSql(QStringList{QStringLiteral("select * from PADFItem"), QStringLiteral("where Flag <> 3"),
                               QStringLiteral("and CodDF = cast(:N as varchar(10))"),
                               QStringLiteral("and CodProd = cast(:P as varchar(15))"),
                               QStringLiteral("and CodCor = cast(:C as varchar(3))"),
                               QStringLiteral("and CodTipo = cast(:T as varchar(3))")});
        it->setParametro(QStringLiteral("N"), numero.trimmed());
        it->setParametro(QStringLiteral("P"), codProd);
        it->setParametro(QStringLiteral("C"), codCor);
        it->setParametro(QStringLiteral("T"), codTipo);
        it->open();
        // The line the user chose is no longer there, so the answer is a conflict and not a silent
        // success.
        if (it->isEmpty())
            return conflitoLinha(*g);
        it->first();
        g->marcaExcluido(it);
        g->confirma();
        return ResultadoRegra();
    } catch (const RegistroAlterado &) {
        return conflitoLinha(*g);
    }
}

int ContaItens(const QString &numero, db::Conexao *conexao)
{
    // Counts items, not printed lines; LinhasUsadas gives the latter. Lines saved earlier are
    // included even if the header has not been stored yet.
    return conLinhas(conexao)
        .valor(QStringLiteral("select count(*) from PADFItem where Flag <> 3 and CodDF = cast(? as varchar(10))"),
               {numero.trimmed()})
        .toInt();
}

// --- Duplicatas -----------------------------------------------------------------------------

Fixo JuroDia(Fixo valor, Fixo jrMes, int dec)
{
    // The interest is worked out in valores, and gravaDuplicata stores this result in VRJURO
    // instead of the figure shown on the form.
    return valores::JuroDiario(valor, jrMes, dec);
}

// One try of GravaDuplicata, in a set of writes of its own.
static ResultadoRegra gravaDuplicata(const QString &numero, const DuplicataDF &d, bool documentoNovo, db::Conexao *conexao,
                                     std::optional<DonoVez> &ocupadaPor)
{
    const QString n = numero.trimmed();
    std::unique_ptr<GravacaoConjunta> g = gravacaoLinhas(conexao);
    try {
        // The numbering comes before the lock on the receivables. Keep this order in any new write
        // that needs both, so that two stations cannot each hold what the other is waiting for.
        if (const QString recusa = reservaNumero(*g, n, documentoNovo, ocupadaPor); !recusa.isEmpty())
            return recusaLinha(*g, recusa);
        // the receivables of that code, locked, whichever document they belong to
        g->bloqueia({QStringLiteral("select Codigo from Rec where Flag <> 3"),
                     QStringLiteral("and upper(Codigo) = upper(cast(:C as varchar(20)))"), QStringLiteral("with lock")},
                    {{QStringLiteral("C"), d.codigo.trimmed()}});
        // Read after the lock above, so the rows tested below are the ones that will be altered.
        db::DataSet *rec = g->conjunto(FModuleDoc->IBDSRec);
        rec->setSql(QStringList{QStringLiteral("select * from Rec"), QStringLiteral("where Flag <> 3"),
                                QStringLiteral("and upper(Codigo) = upper(cast(:C as varchar(20)))")});
        rec->setParametro(QStringLiteral("C"), d.codigo.trimmed());
        rec->open();
        bool achou = false;
        for (rec->first(); !rec->eof(); rec->next()) {
            // A code may be used once among the live receivables. If it belongs to another
            // document, or to a record that is not a duplicata, the entry is refused; only a
            // duplicata of this same document goes on to be altered.
            if (rec->campo(QStringLiteral("CODVINC")).asString().trimmed() != n
                || rec->campo(QStringLiteral("TIPO")).asString().trimmed() != QLatin1String("Duplicata"))
                return recusaLinha(*g, QStringLiteral("Nº do Documento : ") + rec->campo(QStringLiteral("CODIGO")).asString()
                                           + QStringLiteral("\r\rDocumento já cadastrado em contas a receber.\r"
                                                            "Inclusão da duplicata negada!"));
            achou = true;
        }
        if (achou) {
            // The code is passed as the record spells it, because motivoDuplicata compares it with
            // case while the lookup above ignores case.
            const QString motivo = motivoDuplicata(*g, rec->campo(QStringLiteral("CODIGO")).asString(),
                                                   QStringLiteral("Alteração da duplicata negada!"));
            if (!motivo.isEmpty())
                return recusaLinha(*g, motivo);
            // The loop above went past the last row, so the cursor is brought back before the
            // record is opened for change.
            rec->first();
            rec->edit();
        } else {
            rec->append();
        }
        auto c = [rec](const char *nome) -> db::Campo & { return rec->campo(QLatin1String(nome)); };
        const int dec = Decimais();
        // An altered duplicata keeps its code as stored: one saved as "a1" and typed again as "A1"
        // stays "a1".
        if (!achou)
            c("CODIGO").setAsString(d.codigo.trimmed());
        c("CODVINC").setAsString(n);
        c("TIPO").setAsString(QStringLiteral("Duplicata"));
        c("DTDOC").setValor(d.emissao);
        c("PJ").setAsString(d.pj ? QStringLiteral("Sim") : QStringLiteral("Não"));
        c("CODCLIENTE").setValor(d.codCliente);
        c("CLIENTE").setAsString(d.cliente);
        c("DTVENC").setValor(d.vencimento);
        c("VALOR").setAsFixo(d.valor.arredonda(dec));
        c("JRMES").setAsFixo(d.jrMes.arredonda(2));
        c("VRJURO").setAsFixo(JuroDia(d.valor, d.jrMes, dec));
        // Also zeroed when an existing duplicata is altered. No receipt is lost by this, because
        // motivoDuplicata has already turned away those with payments.
        for (const char *col : {"MULTA", "VRMULTA", "DESCONT", "VRDESC", "VRCONTA"})
            c(col).setAsFixo(Fixo());
        // With fine, discount and payments on account at zero, the net value is the value itself,
        // rounded in the same way.
        c("VRLIQ").setAsFixo(d.valor.arredonda(dec));
        c("BAIXA").setAsString(QStringLiteral("Não"));
        g->grava(rec);
        g->confirma();
        return ResultadoRegra();
    } catch (const RegistroAlterado &) {
        return conflitoLinha(*g);
    }
}

ResultadoRegra GravaDuplicata(const QString &numero, const DuplicataDF &d, bool documentoNovo, db::Conexao *conexao)
{
    // Tested before any set is opened, so a rate that cannot be stored does not hold up the
    // numbering. The last argument is the name of the form's field, used to put the focus there;
    // renaming that control means changing it here as well.
    if (!JuroDiaNaColuna(d.valor, d.jrMes, Decimais()))
        return ResultadoRegra::recusa(MsgJuroDiaForaDaFaixa(QStringLiteral("Juro mês ( % )")), TipoMsg::Erro,
                                      QStringLiteral("REdDupJrMes"));
    return GravaComNumeracao<ResultadoRegra>(conexao, [&](std::optional<DonoVez> &ocupadaPor) {
        return gravaDuplicata(numero, d, documentoNovo, conexao, ocupadaPor);
    });
}

ResultadoRegra ExcluiDuplicata(const QString &numero, const QString &codigo, db::Conexao *conexao)
{
    std::unique_ptr<GravacaoConjunta> g = gravacaoLinhas(conexao);
    try {
        // The row is locked before the check, so its settlement and its paid amount cannot change
        // between the check and the deletion. The document number is part of the condition, which
        // keeps a receivable of another document out of reach.
        g->bloqueia({QStringLiteral("select Codigo from Rec where Flag <> 3"),
                     QStringLiteral("and Codigo = cast(:C as varchar(20))"),
                     QStringLiteral("and CodVinc = cast(:N as varchar(10))"), QStringLiteral("with lock")},
                    {{QStringLiteral("C"), codigo}, {QStringLiteral("N"), numero.trimmed()}});
        const QString motivo = motivoDuplicata(*g, codigo, QStringLiteral("Exclusão da duplicata negada!"));
        if (!motivo.isEmpty())
            return recusaLinha(*g, motivo);
        db::DataSet *rec = g->conjunto(FModuleDoc->IBDSRec);
        rec->setSql(QStringList{QStringLiteral("select * from Rec"), QStringLiteral("where Flag <> 3"),
                                QStringLiteral("and Codigo = cast(:C as varchar(20))"),
                                QStringLiteral("and CodVinc = cast(:N as varchar(10))")});
        rec->setParametro(QStringLiteral("C"), codigo);
        rec->setParametro(QStringLiteral("N"), numero.trimmed());
        rec->open();
        // Nothing live under this code and document, for instance because another station deleted
        // it after the grid was filled.
        if (rec->isEmpty())
            return conflitoLinha(*g);
        rec->first();
        g->marcaExcluido(rec);
        g->confirma();
        return ResultadoRegra();
    } catch (const RegistroAlterado &) {
        return conflitoLinha(*g);
    }
}

int ContaDuplicatas(const QString &numero, db::Conexao *conexao)
{
    // The type is tested as well as the link, so a receivable of another kind tied to the document
    // is not counted.
    return conLinhas(conexao)
        .valor(QStringLiteral("select count(*) from Rec where Flag <> 3 and Tipo = 'Duplicata' "
                              "and CodVinc = cast(? as varchar(10))"),
               {numero.trimmed()})
        .toInt();
}

Fixo SomaDuplicatas(const QString &numero, db::Conexao *conexao)
{
    // Starts at zero, so a document without duplicatas gives zero and not an empty value. The rows
    // are added up here in Fixo, which keeps the sum in the same fixed-point type as the totals it
    // is compared with.
    Fixo s;
    for (const QVariantList &l : conLinhas(conexao).linhas(
             QStringLiteral("select Valor from Rec where Flag <> 3 and Tipo = 'Duplicata' and CodVinc = cast(? as varchar(10))"),
             {numero.trimmed()}))
        s += FixoDe(l.value(0));
    return s;
}

} // namespace vx::df
