/*
 * Lists an issued fiscal document on the text printer and lets one document have its own print
 * layout. AbreDocumento loads lines, duplicatas and header into datasets shared through the
 * modules, and the calculated fields installed on them feed the values to be printed.
 * ListaDocumento prints the four blocks from the general layout (PRNLPT), marks the header as
 * printed and reloads it. A reconfigured document takes another path: CarregaBloco turns layout
 * rows into text entries, CongelaBloco stores the edited entries in PRNPADF, and
 * ImprimeBlocoConfigurado prints from there. Since the datasets are shared, printing a block uses
 * whichever document was opened last.
 */
#include "fiscal_issued/impressao_df.h"

#include "core/db/campo.h"
#include "core/db/conexao.h"
#include "core/db/dataset.h"
#include "core/db/transacao.h"
#include "core/mensagens.h"
#include "core/modulos/modulo_dados.h"
#include "core/modulos/modulos.h"
#include "fiscal_issued/df_regras.h"
#include "reporting/texto/imprimeprnlpt.h"
#include "reporting/texto/tplpt.h"
#include "core/db/gravacao_conjunta.h"

#include <QRegularExpression>

namespace vx::df {

namespace {

// A column that the current select does not bring, or that is null, counts as zero, so the
// calculations run on partial records.
Fixo fixo(db::DataSet &ds, const char *nome)
{
    db::Campo *c = ds.procuraCampo(QLatin1String(nome));
    return c && !c->isNull() ? c->asFixo() : Fixo();
}

QString textoDe(db::DataSet &ds, const char *nome)
{
    db::Campo *c = ds.procuraCampo(QLatin1String(nome));
    return c ? c->asString() : QString();
}

// A field missing from the dataset is skipped without an error, so a select or field list that
// lacks one calculated field still gets the others.
void define(db::DataSet &ds, const char *nome, const QVariant &v)
{
    if (db::Campo *c = ds.procuraCampo(QLatin1String(nome)))
        c->setValor(v);
}

void defineFixo(db::DataSet &ds, const char *nome, Fixo v)
{
    if (db::Campo *c = ds.procuraCampo(QLatin1String(nome)))
        c->setAsFixo(v);
}

// The statement must name its parameter :N. The dataset is closed and its old parameters cleared
// first, because the same shared dataset is reopened with different SQL from one call to the next.
void abre(db::DataSet *ds, const QStringList &sql, const QString &numero)
{
    ds->close();
    ds->limpaParametros();
    ds->setSql(sql);
    ds->setParametro(QStringLiteral("N"), numero);
    ds->open();
}

// Trimmed and in upper case because the layout queries compare it with upper(Empresa); a name in
// mixed case would match no row.
QString empresa()
{
    return AmbienteLPTAtual().empresa.trimmed().toUpper();
}

} // namespace

// --- Calculated fields ----------------------------------------------------------------------

void CalculaCabecalhoDS(db::DataSet &ds)
{
    // The same decimals round the values and write the text fields below, so both show the same
    // precision.
    const int dec = Decimais();
    Cabecalho c;
    c.valor = fixo(ds, "VALOR");
    c.vrDescont = fixo(ds, "VRDESCONT");
    c.nBase = fixo(ds, "NBASEICMS");
    c.nVrIcms = fixo(ds, "NVRICMS");
    c.aBase = fixo(ds, "ABASEICMS");
    c.aVrIcms = fixo(ds, "AVRICMS");
    c.iBase = fixo(ds, "IBASEICMS");
    c.iVrIcms = fixo(ds, "IVRICMS");
    c.baseIpi = fixo(ds, "BASEIPI");
    c.iVrIpi = fixo(ds, "IVRIPI");
    c.oVrIpi = fixo(ds, "OVRIPI");
    c.nVrIpi = fixo(ds, "NVRIPI");
    c.vrFrete = fixo(ds, "VRFRETE");
    c.vrSeguro = fixo(ds, "VRSEGURO");
    c.vrOutras = fixo(ds, "VROUTRAS");
    c.simplesCred = fixo(ds, "SIMPLESCREDICMS");
    c.simplesVrCred = fixo(ds, "SIMPLESVRCREDICMS");
    c.suframa = textoDe(ds, "SUFRAMA");
    const CalculadosCabecalho r = CalculaCabecalho(c, dec, Regime());
    // A SUFRAMA holding only blanks counts as none. With one filled in, the normal base and value
    // are written as a bare 0, without the decimals paraTexto would give.
    const bool suframa = !c.suframa.trimmed().isEmpty();
    defineFixo(ds, "VrLiqDF", r.vrLiqDF);
    defineFixo(ds, "VrDF", r.vrDF);
    defineFixo(ds, "VrOutros", r.vrOutros);
    define(ds, "SNBaseICMS", suframa ? QStringLiteral("0") : r.sNBase.paraTexto(dec));
    define(ds, "SNVrICMS", suframa ? QStringLiteral("0") : r.sNVrIcms.paraTexto(dec));
    define(ds, "SSUFRAMA", r.sSuframa);
    define(ds, "SDeducaoICMS", r.sDeducaoICMS);
    define(ds, "SDeducaoPIS", r.sDeducaoPIS);
    define(ds, "SDeducaoCOFINS", r.sDeducaoCOFINS);
    define(ds, "SSimplesCredICMS", r.sSimplesCred);
    define(ds, "SSimplesVrCredICMS", r.sSimplesVrCred);
}

// The line's values are worked out again from the stored quantity, bases and rates at each call;
// nothing here is written back to the stored columns.
void CalculaLinhaDS(db::DataSet &ds)
{
    Linha l;
    l.quant = fixo(ds, "QUANT");
    l.vrBruto = fixo(ds, "VRBRUTO");
    l.vrLiq = fixo(ds, "VRLIQ");
    l.nBase = fixo(ds, "NBASEICMS");
    l.nAliq = fixo(ds, "NICMS");
    l.aAgre = fixo(ds, "AICMSAGRE");
    l.aBase = fixo(ds, "ABASEICMS");
    l.aAliq = fixo(ds, "AICMS");
    l.iBase = fixo(ds, "IBASEICMS");
    l.iAliq = fixo(ds, "IICMS");
    l.baseIpi = fixo(ds, "BASEIPI");
    l.iIpi = fixo(ds, "IIPI");
    l.oIpi = fixo(ds, "OIPI");
    l.nIpi = fixo(ds, "NIPI");
    const ValoresLinha v = CalculaLinha(l, Decimais());
    defineFixo(ds, "TotalLiq", v.totalLiq);
    defineFixo(ds, "TotalBruto", v.totalBruto);
    defineFixo(ds, "NVrICMS", v.nVrIcms);
    defineFixo(ds, "AVrICMS", v.aVrIcms);
    defineFixo(ds, "IVrICMS", v.iVrIcms);
    defineFixo(ds, "IVrIPI", v.iVrIpi);
    defineFixo(ds, "OVrIPI", v.oVrIpi);
    defineFixo(ds, "NVrIPI", v.nVrIpi);
}

// Must run before the datasets are opened, so that the records read get their calculated fields.
// Calling it again only assigns equivalent handlers, which is why AbreDocumento can do it each
// time.
void InstalaCalculados()
{
    if (!FModuleSif)
        return;
    FModuleSif->IBDSPADF->onCalcFields = [](db::DataSet &d) { CalculaCabecalhoDS(d); };
    FModuleSif->IBDSPADFItem->onCalcFields = [](db::DataSet &d) { CalculaLinhaDS(d); };
}

// --- The document ---------------------------------------------------------------------------

bool AbreDocumento(const QString &numero)
{
    // The three sets are opened for the same number and stay open for the printing that follows.
    // Only the header decides the result: a number with lines or duplicatas but no live header
    // gives false, with the sets still open.
    InstalaCalculados();
    abre(FModuleSif->IBDSPADFItem,
         {QStringLiteral("select * from PADFItem"), QStringLiteral("where Flag <> 3"),
          QStringLiteral("and CodDF = cast(:N as varchar(10))"), QStringLiteral("order by Seq")},
         numero);
    abre(FModuleDoc->IBDSRec,
         {QStringLiteral("select * from Rec"), QStringLiteral("where Flag <> 3"),
          QStringLiteral("and CodVinc = cast(:N as varchar(10))"), QStringLiteral("order by DtVenc")},
         numero);
    // The Flag test on AIDF belongs in the join condition: moved to the where clause, it would
    // drop the header of a document that has no live AIDF row. Serie and SerieNum are simply null
    // for such a document.
    abre(FModuleSif->IBDSPADF,
         {QStringLiteral("select a.*, b.Serie, b.SerieNum from PADF a"),
          QStringLiteral("left join AIDF b on ( b.CodDF = a.Codigo and b.Flag <> 3 )"), QStringLiteral("where a.Flag <> 3"),
          QStringLiteral("and a.Codigo = cast(:N as varchar(10))")},
         numero);
    return !FModuleSif->IBDSPADF->isEmpty();
}

// The order is the printing order. PADF2 has to stay last, since its settings are the ones that
// eject the page and finish the job.
const QStringList &Blocos()
{
    static const QStringList b{QStringLiteral("PADF1"), QStringLiteral("Rec"), QStringLiteral("PADFItem"),
                               QStringLiteral("PADF2")};
    return b;
}

// PADF1 and PADF2 are two parts of the same header, so both fall through to IBDSPADF, as does any
// name not tested here. The dataset belongs to its module and must not be deleted by the caller.
db::DataSet *ConjuntoDoBloco(const QString &bloco)
{
    const QString b = bloco.toUpper();
    if (b == QLatin1String("REC"))
        return FModuleDoc->IBDSRec;
    if (b == QLatin1String("PADFITEM"))
        return FModuleSif->IBDSPADFItem;
    return FModuleSif->IBDSPADF;
}

const char *const MsgReconfigurada =
    "Atenção!!!\r\rEsse documento fiscal teve sua listagem reconfigurada, impossibilitando a relistagem padrão.\r\r"
    "Para listar novamente o documento fiscal escolha a opção \"Listar Doc. Fiscal Configurado\" no menu \"Outros\".";

// One row for the document in any block is enough, whether stored for the current company or for
// ALL. CarregaBloco therefore still has to check whether the particular block has rows.
bool DocumentoReconfigurado(const QString &numero)
{
    return FModule->conexao()
               ->valor(QStringLiteral("select count(*) from PRNPADF where CodDF = cast(? as varchar(10)) "
                                      "and (upper(Empresa) = cast(? as varchar(25)) or upper(Empresa) = 'ALL')"),
                       {numero.trimmed(), empresa()})
               .toInt()
           > 0;
}

// Calls imprimeBlocos once or twice. If the user declines the preview, it prints once and leaves.
// If the user accepts, the first pass is the preview and the second prints without asking again.
// The callback must therefore be repeatable and leave the data as it found it.
void ImprimeComPrevia(const std::function<void()> &imprimeBlocos)
{
    TPLPT *p = AmbienteLPTAtual().impressora;
    if (!p)
        return;
    bool previa = false;
    p->Preview = false;
    for (;;) {
        // The flag still holds the previous pass here: true means the preview has just been shown,
        // so this pass is the real print.
        if (previa)
            previa = false;
        else
            previa = MsgSimNao(QStringLiteral("Visualiza Documento Fiscal?"));
        p->Preview = previa;
        if (previa)
            p->PreviewTitle = QStringLiteral("Visualização do documento fiscal emitido");
        imprimeBlocos();
        if (!previa)
            break;
    }
    // The printer object is shared through the environment, so preview is left off for the next
    // job.
    p->Preview = false;
}

namespace {

// The flags go to ImprimePRNLPT by block. The rows below are filled by position, so a field added
// or moved here changes the meaning of each of them.
struct Ajuste {
    bool mostraErro, linhaBranca, ejeta, finaliza, todos;
};
Ajuste ajusteDoBloco(const QString &bloco)
{
    const QString b = bloco.toUpper();
    if (b == QLatin1String("PADF1"))
        return {true, true, false, false, false};
    if (b == QLatin1String("REC"))
        return {false, true, false, false, true};
    if (b == QLatin1String("PADFITEM"))
        return {false, false, false, false, true};
    return {false, true, true, true, false};
}

} // namespace

void ListaPADF()
{
    ImprimeComPrevia([] {
        for (const QString &b : Blocos()) {
            const Ajuste a = ajusteDoBloco(b);
            ImprimePRNLPT(*ConjuntoDoBloco(b), b, QStringLiteral("PADF"), a.mostraErro, a.linhaBranca, QString(),
                          QString(), QString(), a.ejeta, a.finaliza, a.todos);
        }
    });
}

// Reads the header again through the write set with a plain select on PADF, without the AIDF join
// used for printing. A record changed by another station is undone and reported here and not
// passed on, so ListaDocumento carries on and still returns true. Other exceptions reach the
// caller.
void MarcaImpresso(const QString &numero)
{
    db::GravacaoConjunta g;
    try {
        db::DataSet *h = g.conjunto(FModuleSif->IBDSPADF);
        abre(h, {QStringLiteral("select * from PADF"), QStringLiteral("where Flag <> 3"),
                 QStringLiteral("and Codigo = cast(:N as varchar(10))")},
             numero.trimmed());
        if (h->isEmpty())
            return;
        h->edit();
        h->campo(QStringLiteral("PRINT")).setAsString(QStringLiteral("Sim"));
        g.grava(h);
        g.confirma();
    } catch (const db::RegistroAlterado &) {
        g.desfaz();
        MsgErro(MsgRegistroAlteradoPorOutro());
    }
}

bool ListaDocumento(const QString &numero)
{
    // Tested before anything is opened or printed: a document with its own layout must not go out
    // in the general one.
    if (DocumentoReconfigurado(numero)) {
        MsgCuidado(QString::fromUtf8(MsgReconfigurada));
        return false;
    }
    if (!AbreDocumento(numero)) {
        MsgErro(QStringLiteral("Documento fiscal não localizado"));
        return false;
    }
    ListaPADF();
    MarcaImpresso(numero);
    // The open header was read before the mark was written, so it is read again to bring in the
    // new PRINT value.
    AbreDocumento(numero);
    return true;
}

// --- Entries --------------------------------------------------------------------------------

QString TextoEntrada(int lin, int col, const QString &descricao)
{
    auto hex = [](int v) { return QStringLiteral("%1").arg(v & 0xFF, 2, 16, QLatin1Char('0')).toUpper(); };
    return hex(lin) + hex(col) + QStringLiteral(" - ") + descricao;
}

// The form of the result tells LeEntrada how to read it back: [name] for a row of type V, the
// field's label when the dataset has the field, {name} otherwise. Type V is tested first, so such
// a row never shows a label, even if a field has the same name.
QString DescricaoCampo(const QString &campo, const QString &tipo, db::Conjunto *fonte)
{
    if (tipo.trimmed().toUpper() == QLatin1String("V"))
        return QLatin1Char('[') + campo + QLatin1Char(']');
    if (fonte)
        if (db::Campo *c = fonte->procuraCampo(campo.trimmed()))
            return c->rotulo();
    return QLatin1Char('{') + campo + QLatin1Char('}');
}

// An entry with a replacement reads "old --> new", and the 5 skipped is the length of the arrow
// with its spaces. Without an arrow the first part is empty and the whole entry is the second.
std::pair<QString, QString> PartesEntrada(const QString &entrada)
{
    const int i = entrada.indexOf(QLatin1String(" --> "));
    if (i < 0)
        return {QString(), entrada};
    return {entrada.left(i), entrada.mid(i + 5)};
}

// The inverse of TextoEntrada and DescricaoCampo. Text in double quotes is a literal to print, and
// brackets or braces hold a field name as it is. Anything else is taken as a label and looked up
// in the dataset; if two fields share a label the first wins, and an unknown label is kept as the
// name.
Entrada LeEntrada(const QString &texto, db::Conjunto *fonte)
{
    Entrada e;
    if (texto.trimmed().isEmpty())
        return e;
    bool ok1 = false, ok2 = false;
    e.lin = texto.mid(0, 2).toInt(&ok1, 16);
    e.col = texto.mid(2, 2).toInt(&ok2, 16);
    // One unreadable half invalidates both, and the negative line makes the search in CongelaBloco
    // reject the entry.
    if (!ok1 || !ok2)
        e.lin = e.col = -1;
    // Four hex digits and the three characters of " - " come before the description, hence
    // position 7.
    QString nome = texto.mid(7);
    // The size test matters for a lone quote mark, which both starts and ends with a quote and
    // would otherwise be cut to a negative length.
    if (nome.startsWith(QLatin1Char('"')) && nome.endsWith(QLatin1Char('"')) && nome.size() >= 2) {
        e.texto = true;
        e.campo = nome.mid(1, nome.size() - 2);
    } else if ((nome.startsWith(QLatin1Char('[')) && nome.endsWith(QLatin1Char(']')))
               || (nome.startsWith(QLatin1Char('{')) && nome.endsWith(QLatin1Char('}')))) {
        e.campo = nome.mid(1, nome.size() - 2);
    } else {
        e.campo = nome;
        if (fonte)
            for (int i = 0; i < fonte->contagemCampos(); ++i)
                if (fonte->campo(i).rotulo() == nome) {
                    e.campo = fonte->campo(i).nome();
                    break;
                }
    }
    return e;
}

// --- Layout rows ----------------------------------------------------------------------------

namespace {

// linhaDe reads these columns by position, 0 to 15, so the order here and the indexes there must
// change together.
const char *const ColunasLayout =
    "Empresa, Impressao, Tabela, Campo, Tipo, Tam, Prec, Condic, Lin, Col, Clcr, Lcr, Cnbe, Newln, Nlcol, Nlqreg";

LinhaLayout linhaDe(const QVariantList &v)
{
    LinhaLayout l;
    l.empresa = v.value(0).toString();
    l.impressao = v.value(1).toString();
    l.tabela = v.value(2).toString();
    l.campo = v.value(3).toString();
    l.tipo = v.value(4).toString();
    l.tam = v.value(5).toInt();
    l.prec = v.value(6).toInt();
    l.condic = v.value(7).toString();
    l.lin = v.value(8).toInt();
    l.col = v.value(9).toInt();
    l.clcr = v.value(10).toString();
    l.lcr = v.value(11).toString();
    l.cnbe = v.value(12).toString();
    l.newln = v.value(13).toString();
    l.nlcol = v.value(14).toInt();
    l.nlqreg = v.value(15).toInt();
    // Positions 16 and 17 exist only in the select of LayoutDocumento. For a row of the general
    // layout, value() gives an invalid QVariant past the end, and both fields stay empty.
    l.oldCampo = v.value(16).toString();
    l.print = v.value(17).toString();
    return l;
}

std::vector<LinhaLayout> leLinhas(const QString &sql, const QVariantList &params)
{
    std::vector<LinhaLayout> r;
    for (const QVariantList &v : FModule->conexao()->linhas(sql, params))
        r.push_back(linhaDe(v));
    return r;
}

} // namespace

// The company's own rows replace the ALL rows as a whole: a single row for the company in this
// block means that none of the ALL rows are used.
std::vector<LinhaLayout> LayoutGeral(const QString &bloco)
{
    const QString sql = QStringLiteral("select %1 from PRNLPT where upper(Impressao) = 'PADF' "
                                       "and upper(Tabela) = cast(? as varchar(25)) and upper(Empresa) = cast(? as varchar(25)) "
                                       "order by Lin, Col")
                            .arg(QString::fromLatin1(ColunasLayout));
    std::vector<LinhaLayout> r = leLinhas(sql, {bloco.toUpper(), empresa()});
    if (r.empty())
        r = leLinhas(sql, {bloco.toUpper(), QStringLiteral("ALL")});
    return r;
}

std::vector<LinhaLayout> LayoutDocumento(const QString &numero, const QString &bloco)
{
    const QString sql = QStringLiteral("select %1, OldCampo, Print from PRNPADF where CodDF = cast(? as varchar(10)) "
                                       "and upper(Impressao) = 'PADF' and upper(Tabela) = cast(? as varchar(25)) "
                                       "and upper(Empresa) = cast(? as varchar(25)) order by Lin, Col")
                            .arg(QString::fromLatin1(ColunasLayout));
    std::vector<LinhaLayout> r = leLinhas(sql, {numero.trimmed(), bloco.toUpper(), empresa()});
    if (r.empty())
        r = leLinhas(sql, {numero.trimmed(), bloco.toUpper(), QStringLiteral("ALL")});
    return r;
}

ListasBloco CarregaBloco(const QString &numero, const QString &bloco, bool todosDireita)
{
    ListasBloco r;
    db::Conjunto *fonte = ConjuntoDoBloco(bloco);
    if (!numero.trimmed().isEmpty() && DocumentoReconfigurado(numero)) {
        const std::vector<LinhaLayout> doc = LayoutDocumento(numero, bloco);
        if (!doc.empty()) {
            r.doDocumento = true;
            r.vazio = false;
            for (const LinhaLayout &l : doc) {
                QString desc = DescricaoCampo(l.campo, l.tipo, fonte);
                // A replaced field shows the old one ahead of the new. The braces are stripped so
                // that an old field X without a label reads "(X) - " and not "({X}) - ".
                if (!l.oldCampo.trimmed().isEmpty())
                    desc = QLatin1Char('(') + DescricaoCampo(l.oldCampo, QString(), fonte).remove(QRegularExpression(QStringLiteral("^\\{|\\}$")))
                           + QStringLiteral(") - ") + desc;
                (l.print.trimmed().toUpper() == QLatin1String("N") ? r.esquerda : r.direita)
                    << TextoEntrada(l.lin, l.col, desc);
            }
            return r;
        }
    }
    const std::vector<LinhaLayout> geral = LayoutGeral(bloco);
    r.vazio = geral.empty();
    for (const LinhaLayout &l : geral)
        (todosDireita ? r.direita : r.esquerda) << TextoEntrada(l.lin, l.col, DescricaoCampo(l.campo, l.tipo, fonte));
    return r;
}

// Stores a block's layout for one document, in one transaction: left entries with Print "N", right
// entries with "S". It writes only the first time; while the block has rows for the document the
// call does nothing, so a changed layout needs ExcluiConfiguracao first.
void CongelaBloco(const QString &numero, const QString &bloco, const QStringList &esquerda, const QStringList &direita)
{
    if (!LayoutDocumento(numero, bloco).empty())
        return;
    db::Conjunto *fonte = ConjuntoDoBloco(bloco);
    const std::vector<LinhaLayout> geral = LayoutGeral(bloco);
    // Any row of the layout (every block) may lend its type, width and decimals to a
    // field that replaces another.
    std::vector<LinhaLayout> todas;
    for (const QString &b : Blocos())
        for (const LinhaLayout &l : LayoutGeral(b))
            todas.push_back(l);
    // A row matches on field name, line and column together, because the same field may be printed
    // at several places. The pointer returned points into the vector passed in, which must not
    // change while it is used.
    auto procura = [](const std::vector<LinhaLayout> &em, const Entrada &e) -> const LinhaLayout * {
        if (e.lin < 0)
            return nullptr;
        for (const LinhaLayout &l : em)
            if (l.campo.trimmed().compare(e.campo.trimmed(), Qt::CaseInsensitive) == 0 && l.lin == e.lin && l.col == e.col)
                return &l;
        return nullptr;
    };

    db::Transacao tr(FModule->conexao());
    db::DataSet ds(FModule->conexao(), &tr, QStringLiteral("IBDSPRNPADF"));
    ds.setSql(QStringLiteral("select * from PRNPADF where CodDF = :N and upper(Tabela) = :B"));
    ds.setInsertSql(QStringLiteral(
        "insert into PRNPADF (Empresa, Impressao, Tabela, Campo, Tipo, Tam, Prec, Condic, Lin, Col, Clcr, Lcr, Cnbe, "
        "Newln, Nlcol, Nlqreg, CodDF, OldCampo, Print) values (:EMPRESA, :IMPRESSAO, :TABELA, :CAMPO, :TIPO, :TAM, :PREC, "
        ":CONDIC, :LIN, :COL, :CLCR, :LCR, :CNBE, :NEWLN, :NLCOL, :NLQREG, :CODDF, :OLDCAMPO, :PRINT)"));
    tr.inicia();
    ds.setParametro(QStringLiteral("N"), numero.trimmed());
    ds.setParametro(QStringLiteral("B"), bloco.toUpper());
    ds.open();
    try {
        auto grava = [&](const QString &entrada, const QString &print) {
            const auto [textoA, textoB] = PartesEntrada(entrada);
            const Entrada a = LeEntrada(textoA, fonte);
            const Entrada b = LeEntrada(textoB, fonte);
            // The general row is looked up by the old side of the entry first, then by the new
            // side, which covers entries without an arrow. It supplies the position, so a
            // replacement is printed where the old field was. An entry matching neither is left
            // out of the stored layout.
            const LinhaLayout *achada = procura(geral, a);
            if (!achada)
                achada = procura(geral, b);
            if (!achada)
                return;
            const LinhaLayout *propria = b.texto ? nullptr : procura(todas, b);
            auto c = [&ds](const char *n) -> db::Campo & { return ds.campo(QLatin1String(n)); };
            ds.append();
            c("PRINT").setAsString(print);
            c("CODDF").setAsString(numero.trimmed());
            c("OLDCAMPO").setAsString(textoA.isEmpty() ? QString() : a.campo);
            c("CAMPO").setAsString(b.campo);
            c("EMPRESA").setAsString(achada->empresa);
            c("IMPRESSAO").setAsString(achada->impressao);
            c("TABELA").setAsString(achada->tabela);
            c("LIN").setAsInteger(achada->lin);
            c("COL").setAsInteger(achada->col);
            c("CLCR").setAsString(achada->clcr);
            c("LCR").setAsString(achada->lcr);
            c("CNBE").setAsString(achada->cnbe);
            c("NEWLN").setAsString(achada->newln);
            c("NLCOL").setAsInteger(achada->nlcol);
            c("NLQREG").setAsInteger(achada->nlqreg);
            // Width and decimals come from the replacing field's own row when some block has one,
            // else from the row being replaced. A quoted text never has a row of its own: it is
            // stored as type V with the width of the field whose place it takes.
            const LinhaLayout &medida = propria ? *propria : *achada;
            c("TIPO").setAsString(propria ? propria->tipo : (b.texto ? QStringLiteral("V") : achada->tipo));
            c("TAM").setAsInteger(medida.tam);
            c("PREC").setAsInteger(medida.prec);
            // The print condition is copied only for rows that will be printed; those with Print
            // "N" are stored without one.
            if (print == QLatin1String("S"))
                c("CONDIC").setAsString(medida.condic);
            ds.post();
        };
        for (const QString &e : esquerda)
            grava(e, QStringLiteral("N"));
        for (const QString &e : direita)
            grava(e, QStringLiteral("S"));
        tr.commit();
    } catch (...) {
        // A failure in any entry undoes the whole block, so no partly stored layout is left that
        // would stop a later call from writing. The exception then goes on to the caller.
        if (tr.ativa())
            tr.rollback();
        throw;
    }
}

// Prints one block from PRNPADF. The number only selects the layout rows; the data come from the
// open dataset, so AbreDocumento must have been called for the same document. The blocks must be
// printed in the order of Blocos, as PADF2 closes the job.
void ImprimeBlocoConfigurado(const QString &numero, const QString &bloco)
{
    static const QRegularExpression soDigitos(QStringLiteral("^[0-9]+$"));
    const QString n = numero.trimmed();
    // The number is joined into the filter text below as a quoted literal, so anything but digits
    // is refused before it gets there.
    if (!soDigitos.match(n).hasMatch()) {
        MsgErro(QStringLiteral("Tem que ser informado número do documento fiscal"));
        return;
    }
    db::DataSet *ds = ConjuntoDoBloco(bloco);
    const Ajuste a = ajusteDoBloco(bloco);
    bool impresso = false;
    if (ds->active() && !ds->isEmpty())
        impresso = ImprimePRNLPT(*ds, bloco, QStringLiteral("PADF"), false, a.linhaBranca,
                                 QStringLiteral("CodDF = '") + n + QStringLiteral("' and Print = 'S'"),
                                 QStringLiteral("PRNPADF"), QString(), a.ejeta, a.finaliza, a.todos);
    // When PADF2 prints, its settings finish the job. If it had no data or printed nothing, a job
    // begun by an earlier block would stay open, so it is ended here.
    if (!impresso && bloco.toUpper() == QLatin1String("PADF2")) {
        TPLPT *p = AmbienteLPTAtual().impressora;
        if (p && p->Printing)
            p->EndPrint(true);
    }
}

// An empty block name removes the document's rows for all blocks, after which
// DocumentoReconfigurado is false and the standard listing is allowed again. Removing one block
// leaves the document reconfigured while another block still has rows that count for the company.
void ExcluiConfiguracao(const QString &numero, const QString &bloco)
{
    if (bloco.isEmpty())
        FModule->conexao()->executa(QStringLiteral("delete from PRNPADF where CodDF = cast(? as varchar(10))"),
                                    {numero.trimmed()});
    else
        FModule->conexao()->executa(
            QStringLiteral("delete from PRNPADF where CodDF = cast(? as varchar(10)) and upper(Tabela) = cast(? as varchar(25))"),
            {numero.trimmed(), bloco.toUpper()});
}

} // namespace vx::df
