/*
 * Keeps report layouts in the tables NewLayout and NewLayoutObject and carries them to and from a
 * live report. Reading borrows the data module's shared datasets, and SelectGuardado gives them
 * their select back. Saving and deleting work on ConjuntoGravacao datasets inside a transaction of
 * their own, so a layout and its objects are committed or rolled back together. Deletion marks
 * rows, and the selects here skip marked ones through Flag <> 3. AplicaLayoutRelatorio puts a
 * stored layout onto a report, and CapturaObjeto turns a component back into a row.
 */
#include "reporting/base/layout_salvo.h"

#include "core/db/dataset.h"
#include "core/db/transacao.h"
#include "core/modulos/modulo_dados.h"
#include "core/modulos/tfmodule.h"
#include "core/usecundaria_dados.h"
#include "reporting/base/desenho.h"

#include <cmath>

namespace vx::rel {

namespace {

// These texts are what the yes/no columns hold: SimNao writes them and ehSim compares with SIM, so
// changing one would make rows already stored read differently.
const QString SIM = QStringLiteral("Sim");
const QString NAO = QStringLiteral("Não");

// Any value other than "Sim" reads as false.
bool ehSim(const QString &valor)
{
    // Blanks around the value are ignored but letter case counts: "Sim " is true, "SIM" is false.
    return valor.trimmed() == SIM;
}

// The labels the report base fills at every printing.
const QString TITULO = QStringLiteral("QRLblTitulo");
const QString FONE_FAX = QStringLiteral("QRLblFoneFax");

// The order of the tests matters: each pointer is checked before it is followed.
bool bancoDisponivel()
{
    return FModule && FModule->IBDbMaster && FModule->IBDbMaster->conectado();
}

// Throws ErroBanco when there is no connection. GravaLayout and ExcluiLayout turn that into a
// failed result, while the reading functions let it through to their caller.
db::DataSet &dsLayout()
{
    if (!bancoDisponivel())
        throw db::ErroBanco(QStringLiteral("Sem conexão com o banco de dados."));
    return *FModule->IBDSNewLayout;
}

db::DataSet &dsObjeto()
{
    if (!bancoDisponivel())
        throw db::ErroBanco(QStringLiteral("Sem conexão com o banco de dados."));
    return *FModule->IBDSNewLayoutObject;
}

QString texto(db::DataSet &ds, const char *campo)
{
    return ds.campo(QString::fromLatin1(campo)).asString();
}

// A null column reads as 0. For FONTSIZE, AplicaObjetoLayout then leaves the component's size
// alone.
int inteiro(db::DataSet &ds, const char *campo)
{
    db::Campo &c = ds.campo(QString::fromLatin1(campo));
    return c.isNull() ? 0 : c.asInteger();
}

// Leaves the list of objects unfilled, because it comes from the other table through LeObjetos.
LayoutRelatorio leLinhaLayout(db::DataSet &ds)
{
    LayoutRelatorio l;
    l.codigo = inteiro(ds, "CODIGO");
    l.padrao = texto(ds, "PADRAO");
    l.nome = texto(ds, "NOME");
    l.layoutDefault = ehSim(texto(ds, "LAYOUTDEFAULT"));
    l.fonte = texto(ds, "FONTNAME");
    l.margemSuperior = inteiro(ds, "MARGINTOP");
    l.margemInferior = inteiro(ds, "MARGINBOTTOM");
    l.margemEsquerda = inteiro(ds, "MARGINLEFT");
    l.margemDireita = inteiro(ds, "MARGINRIGHT");
    return l;
}

ObjetoLayout leLinhaObjeto(db::DataSet &ds)
{
    ObjetoLayout o;
    o.nome = texto(ds, "NOME");
    o.caption = texto(ds, "CAPTION");
    o.habilitado = ehSim(texto(ds, "ENABLED"));
    o.fonte = texto(ds, "FONTNAME");
    o.negrito = ehSim(texto(ds, "FONTBOLD"));
    o.italico = ehSim(texto(ds, "FONTITALIC"));
    o.sublinhado = ehSim(texto(ds, "FONTUNDERLINE"));
    o.tachado = ehSim(texto(ds, "FONTSTRIKEOUT"));
    o.tamanhoFonte = inteiro(ds, "FONTSIZE");
    // Trimmed because alinhamentoDe compares the whole text, and padding would turn "Direita" into
    // left alignment.
    o.alinhamento = texto(ds, "ALIGNMENT").trimmed();
    o.alinhaNaBanda = ehSim(texto(ds, "ALIGNTOBAND"));
    o.esquerda = inteiro(ds, "POSLEFT");
    o.topo = inteiro(ds, "POSTOP");
    o.altura = inteiro(ds, "HEIGHT");
    o.largura = inteiro(ds, "WIDTH");
    o.autoTamanho = ehSim(texto(ds, "AUTOSIZE"));
    return o;
}

// Gives a shared dataset its select text and parameters back when the reading is done.
class SelectGuardado
{
public:
    // The select text is copied here, so the guard has to be created before the dataset is given a
    // new one.
    explicit SelectGuardado(db::DataSet &ds) : ds_(ds), sql_(ds.sql()) {}
    ~SelectGuardado()
    {
        // Closing comes first, so rows must be copied out while the guard is alive. Destructors
        // are noexcept by default, so an ErroBanco that left this one would end the program.
        try {
            ds_.close();
            ds_.limpaParametros();
            ds_.setSql(sql_);
        } catch (const db::ErroBanco &) {
            // The reading's own error (if any) is the one the caller hears of.
        }
    }
    SelectGuardado(const SelectGuardado &) = delete;
    SelectGuardado &operator=(const SelectGuardado &) = delete;

private:
    db::DataSet &ds_;
    QStringList sql_;
};

// Opens the layout dataset on a select of the report's layouts plus a condition.
void abreLayouts(db::DataSet &ds, const QString &padrao, const QString &condicao, const char *parametro,
                 const QVariant &valor, bool ordena)
{
    // The condition and the parameter go together: a condition that names a parameter needs that
    // name and its value passed here. The caller holds the SelectGuardado, as this function does
    // not restore anything.
    ds.close();
    QStringList sql{QStringLiteral("select * from NewLayout"), QStringLiteral("where Flag <> 3"),
                    QStringLiteral("and Padrao = :PADRAO")};
    if (!condicao.isEmpty())
        sql << condicao;
    if (ordena)
        sql << QStringLiteral("order by Nome");
    ds.setSql(sql);
    // Cleared before the new values are set, so that no parameter of the previous select stays
    // behind.
    ds.limpaParametros();
    ds.setParametro(QStringLiteral("PADRAO"), padrao);
    if (parametro)
        ds.setParametro(QString::fromLatin1(parametro), valor);
    ds.open();
}

// Returns false and leaves *layout untouched when no row matches. If several match, the first one
// is taken.
bool leUmLayout(const QString &padrao, const QString &condicao, const char *parametro, const QVariant &valor,
                LayoutRelatorio *layout)
{
    bool achou = false;
    {
        // The block ends the guard's life, so the layout dataset is closed and has its select back
        // before LeObjetos starts on the object dataset.
        db::DataSet &ds = dsLayout();
        SelectGuardado guarda(ds);
        abreLayouts(ds, padrao, condicao, parametro, valor, false);
        achou = !ds.isEmpty();
        if (achou) {
            ds.first();
            *layout = leLinhaLayout(ds);
        }
    }
    if (achou)
        LeObjetos(*layout);
    return achou;
}

// Any other text, an empty one included, counts as left.
Alinhamento alinhamentoDe(const QString &t)
{
    if (t == QLatin1String("Centralizada"))
        return Alinhamento::Centro;
    if (t == QLatin1String("Direita"))
        return Alinhamento::Direita;
    return Alinhamento::Esquerda;
}

// The inverse of alinhamentoDe; both must use the same words, or a saved alignment would come back
// as left.
QString textoAlinhamento(Alinhamento a)
{
    switch (a) {
    case Alinhamento::Centro: return QStringLiteral("Centralizada");
    case Alinhamento::Direita: return QStringLiteral("Direita");
    case Alinhamento::Esquerda: break;
    }
    return QStringLiteral("Esquerda");
}

// --- Writing

// A dataset of the save's own transaction, with the statements and stamps of the data
// module's dataset but without its commit after every post.
class ConjuntoGravacao : public db::DataSet
{
public:
    ConjuntoGravacao(db::Transacao &tr, const db::DataSet &modelo)
        : db::DataSet(modelo.conexao(), &tr, modelo.nome())
    {
        // The select is not copied from the model: whoever creates the dataset sets it, with its
        // parameters, before open().
        setInsertSql(modelo.insertSql());
        setModifySql(modelo.modifySql());
        setDeleteSql(modelo.deleteSql());
        setRefreshSql(modelo.refreshSql());
        setColunaVersao(modelo.colunaVersao());
        // UDHUM receives 1 from the insert hook and 2 from the edit hook; marcaExcluido passes it
        // 3.
        afterInsert = [](db::DataSet &d) { UDHUM(&d, 1); };
        afterEdit = [](db::DataSet &d) { UDHUM(&d, 2); };
    }

    // Posts, and refuses a write that found its row changed at another station.
    void grava()
    {
        // The exception matters as much as the check: it takes GravaLayout to its rollback, so one
        // refused row undoes the whole save.
        post();
        if (linhasAfetadas() == 0)
            throw db::ErroBanco(MsgRegistroAlteradoPorOutro());
    }

    // Marks the current row deleted.
    void marcaExcluido()
    {
        // No post() follows. The count is read straight after UDHUM, which is therefore relied on
        // to have written the row.
        UDHUM(this, 3);
        if (linhasAfetadas() == 0)
            throw db::ErroBanco(MsgExclusaoNaoFeita());
    }
};

// Works in the caller's transaction, so the marks go away if the caller rolls back. A layout
// without objects passes through the loop without effect.
void marcaObjetosExcluidos(db::Transacao &tr, int codigo)
{
    ConjuntoGravacao obj(tr, *FModule->IBDSNewLayoutObject);
    obj.setSql(QStringList{QStringLiteral("select * from NewLayoutObject"), QStringLiteral("where Flag <> 3"),
                           QStringLiteral("and CodNewLayout = :CODIGO")});
    obj.setParametro(QStringLiteral("CODIGO"), codigo);
    obj.open();
    for (obj.first(); !obj.eof(); obj.next())
        obj.marcaExcluido();
}

// Only fills in fields: the caller puts the dataset in insert state before and calls grava()
// after. The columns have to match those that leLinhaObjeto reads, and CODNEWLAYOUT ties the row
// to its layout.
void escreveObjeto(db::DataSet &ds, int codigo, const ObjetoLayout &o)
{
    ds.campo(QStringLiteral("CODNEWLAYOUT")).setAsInteger(codigo);
    ds.campo(QStringLiteral("NOME")).setAsString(o.nome);
    ds.campo(QStringLiteral("CAPTION")).setAsString(o.caption);
    ds.campo(QStringLiteral("ENABLED")).setAsString(SimNao(o.habilitado));
    ds.campo(QStringLiteral("FONTNAME")).setAsString(o.fonte);
    ds.campo(QStringLiteral("FONTBOLD")).setAsString(SimNao(o.negrito));
    ds.campo(QStringLiteral("FONTITALIC")).setAsString(SimNao(o.italico));
    ds.campo(QStringLiteral("FONTUNDERLINE")).setAsString(SimNao(o.sublinhado));
    ds.campo(QStringLiteral("FONTSTRIKEOUT")).setAsString(SimNao(o.tachado));
    ds.campo(QStringLiteral("FONTSIZE")).setAsInteger(o.tamanhoFonte);
    ds.campo(QStringLiteral("ALIGNMENT")).setAsString(o.alinhamento);
    ds.campo(QStringLiteral("ALIGNTOBAND")).setAsString(SimNao(o.alinhaNaBanda));
    ds.campo(QStringLiteral("POSLEFT")).setAsInteger(o.esquerda);
    ds.campo(QStringLiteral("POSTOP")).setAsInteger(o.topo);
    ds.campo(QStringLiteral("HEIGHT")).setAsInteger(o.altura);
    ds.campo(QStringLiteral("WIDTH")).setAsInteger(o.largura);
    ds.campo(QStringLiteral("AUTOSIZE")).setAsString(SimNao(o.autoTamanho));
}

} // namespace

QString SimNao(bool s)
{
    return s ? SIM : NAO;
}

bool CaptionEditavel(const QObject *c)
{
    // qobject_cast gives null for a null pointer or another class, which stops the test before c
    // is used.
    return qobject_cast<const Rotulo *>(c) && c->objectName().compare(TITULO, Qt::CaseInsensitive) != 0
           && c->objectName().compare(FONE_FAX, Qt::CaseInsensitive) != 0;
}

// ----------------------------------------------------------------------------------------
// Reading

QList<LayoutRelatorio> LeLayouts(const QString &padrao)
{
    // Lists the layouts by name without their objects; LeObjetos fetches those for one layout. The
    // rows are copied into the list before the guard closes the dataset.
    db::DataSet &ds = dsLayout();
    SelectGuardado guarda(ds);
    abreLayouts(ds, padrao, QString(), nullptr, QVariant(), true);
    QList<LayoutRelatorio> r;
    for (ds.first(); !ds.eof(); ds.next())
        r << leLinhaLayout(ds);
    return r;
}

bool LeLayoutPorCodigo(const QString &padrao, int codigo, LayoutRelatorio *layout)
{
    return leUmLayout(padrao, QStringLiteral("and Codigo = :CODIGO"), "CODIGO", codigo, layout);
}

bool LeLayoutPorNome(const QString &padrao, const QString &nome, LayoutRelatorio *layout)
{
    return leUmLayout(padrao, QStringLiteral("and Nome = :NOME"), "NOME", nome, layout);
}

// Needs layout.codigo to be set already, and replaces whatever objects the layout held.
void LeObjetos(LayoutRelatorio &layout)
{
    db::DataSet &ds = dsObjeto();
    SelectGuardado guarda(ds);
    ds.close();
    ds.setSql(QStringList{QStringLiteral("select * from NewLayoutObject"), QStringLiteral("where Flag <> 3"),
                          QStringLiteral("and CodNewLayout = :CODIGO")});
    ds.limpaParametros();
    ds.setParametro(QStringLiteral("CODIGO"), layout.codigo);
    ds.open();
    // Emptied only after the select has opened, so a failed open leaves the previous objects in
    // place.
    layout.objetos.clear();
    for (ds.first(); !ds.eof(); ds.next())
        layout.objetos << leLinhaObjeto(ds);
}

// ----------------------------------------------------------------------------------------
// Onto a live report

EstadoDesenho EstadoDesenho::de(const Relatorio &r)
{
    // To be taken while the report is still as designed: AplicaObjetoLayout compares the live
    // values with these to tell what the program has changed since.
    EstadoDesenho d;
    for (QObject *o : r.componentes()) {
        Item i;
        if (auto *b = qobject_cast<Banda *>(o)) {
            i.habilitado = b->habilitada();
            i.altura = b->altura();
        } else if (auto *e = qobject_cast<Elemento *>(o)) {
            i.habilitado = e->habilitado();
            if (auto *l = qobject_cast<Rotulo *>(o))
                i.caption = l->caption();
        }
        // The key is in upper case, as in the lookup of AplicaObjetoLayout, so letter case does
        // not separate a component from its entry.
        d.itens.insert(o->objectName().toUpper(), i);
    }
    return d;
}

// With a design state, the enabled state, a band's height and a label's caption give way to what
// the program has set; fonts, alignment and element geometry are applied regardless. For example,
// a field designed as enabled that the program has disabled stays disabled, even if the row says
// "Sim".
void AplicaObjetoLayout(QObject *componente, const ObjetoLayout &o, const EstadoDesenho *desenho)
{
    const ClasseComponente classe = ClasseDoComponente(componente);
    if (classe == ClasseComponente::Nenhuma)
        return;
    // Stays null for a component absent from the design state. The test below then fails, and its
    // guarded values are left as they are.
    const EstadoDesenho::Item *projeto = nullptr;
    if (desenho) {
        auto it = desenho->itens.constFind(componente->objectName().toUpper());
        if (it != desenho->itens.constEnd())
            projeto = &it.value();
    }
    // What the program may have set itself is taken only where it is still as designed
    // (always, when there is no report as the program left it to respect).
    auto livre = [&](auto atual, auto doProjeto) { return !desenho || (projeto && atual == doProjeto); };

    // A band takes just its height and enabled state. The stored left, top and width are not used,
    // since a band's place follows from the order and heights of the bands.
    if (classe == ClasseComponente::Banda) {
        auto *b = static_cast<Banda *>(componente);
        // Designed at 40 and still at 40, a band with 60 in its row becomes 60; if the program has
        // made it 55, it stays 55.
        if (livre(b->altura(), projeto ? projeto->altura : 0.0))
            b->defineAltura(LimitaAlturaBanda(b, o.altura));
        if (livre(b->habilitada(), projeto ? projeto->habilitado : true))
            b->defineHabilitada(o.habilitado);
        return;
    }

    auto *e = static_cast<Elemento *>(componente);
    if (EhTexto(classe)) {
        auto *t = static_cast<ElementoTexto *>(e);
        QFont f = t->fonte();
        // A blank font name keeps the family the component already has.
        if (!o.fonte.trimmed().isEmpty())
            f.setFamily(o.fonte.trimmed());
        f.setBold(o.negrito);
        f.setItalic(o.italico);
        f.setUnderline(o.sublinhado);
        f.setStrikeOut(o.tachado);
        // A size of 0 or less means that none was stored, so the current one stays.
        if (o.tamanhoFonte > 0)
            f.setPointSize(LimitaTamanhoFonte(o.tamanhoFonte));
        t->defineFonte(f);
        t->defineAlinhamento(alinhamentoDe(o.alinhamento));
        t->defineAlinhaNaBanda(o.alinhaNaBanda);
    }
    // The stored place is limited again on applying, because the page or margins may not be those
    // it was saved with.
    e->defineGeometria(LimitaGeometria(e, QRectF(o.esquerda, o.topo, o.largura, o.altura)));
    if (EhTexto(classe))
        static_cast<ElementoTexto *>(e)->defineAutoTamanho(o.autoTamanho);
    if (livre(e->habilitado(), projeto ? projeto->habilitado : true))
        e->defineHabilitado(o.habilitado);
    if (classe == ClasseComponente::Rotulo && CaptionEditavel(e)) {
        auto *l = static_cast<Rotulo *>(e);
        if (livre(l->caption(), projeto ? projeto->caption : QString()))
            l->defineCaption(o.caption);
    }
}

void AplicaLayoutRelatorio(Relatorio &r, const LayoutRelatorio &layout, const EstadoDesenho *desenho)
{
    // A blank name leaves the report's font alone; otherwise only the family changes.
    if (!layout.fonte.trimmed().isEmpty()) {
        QFont f = r.fonte();
        f.setFamily(layout.fonte.trimmed());
        r.defineFonte(f);
    }
    Margens m;
    m.superior = layout.margemSuperior;
    m.inferior = layout.margemInferior;
    m.esquerda = layout.margemEsquerda;
    m.direita = layout.margemDireita;
    // Margins come before the components: AlturaUtil subtracts them, so the height limits applied
    // below already use the new ones.
    r.defineMargens(LimitaMargens(r, m));

    // Every component in the report's order, with the row of its name (the first one, if a
    // name came twice).
    QHash<QString, const ObjetoLayout *> linhas;
    // The map holds pointers into layout.objetos, which stay valid because the list is not changed
    // during this call.
    for (const ObjetoLayout &o : layout.objetos) {
        const QString chave = o.nome.trimmed().toUpper();
        if (!linhas.contains(chave))
            linhas.insert(chave, &o);
    }
    // Goes by the report's components, so a row whose name matches none is ignored, and a
    // component without a row keeps its state.
    for (QObject *c : r.componentes())
        if (const ObjetoLayout *o = linhas.value(c->objectName().toUpper(), nullptr))
            AplicaObjetoLayout(c, *o, desenho);
}

// The pointer must not be null, as its name is read before any test. An object that is neither
// band nor element comes back with just its name filled in.
ObjetoLayout CapturaObjeto(const QObject *componente)
{
    ObjetoLayout o;
    o.nome = componente->objectName();
    const ClasseComponente classe = ClasseDoComponente(componente);
    if (classe == ClasseComponente::Banda) {
        auto *b = static_cast<const Banda *>(componente);
        // Left, top and width are those of the band on the design, worked out from the bands
        // before it.
        const QRectF g = GeometriaDesenho(b);
        o.esquerda = int(std::lround(g.left()));
        o.topo = int(std::lround(g.top()));
        o.largura = int(std::lround(g.width()));
        o.altura = int(std::lround(b->altura()));
        o.habilitado = b->habilitada();
        return o;
    }
    auto *e = qobject_cast<const Elemento *>(componente);
    if (!e)
        return o;
    const QRectF g = e->geometria();
    // lround goes to the nearest whole number where a plain cast would cut off: 12.7 gives 13, not
    // 12.
    o.esquerda = int(std::lround(g.left()));
    o.topo = int(std::lround(g.top()));
    o.largura = int(std::lround(g.width()));
    o.altura = int(std::lround(g.height()));
    o.habilitado = e->habilitado();
    if (EhTexto(classe)) {
        auto *t = static_cast<const ElementoTexto *>(e);
        const QFont f = t->fonte();
        o.fonte = f.family();
        o.negrito = f.bold();
        o.italico = f.italic();
        o.sublinhado = f.underline();
        o.tachado = f.strikeOut();
        // Qt reports -1 for a font sized in pixels. That -1 is kept in the row, and
        // AplicaObjetoLayout then skips the size.
        o.tamanhoFonte = int(std::lround(f.pointSizeF()));
        o.alinhamento = textoAlinhamento(t->alinhamento());
        o.alinhaNaBanda = t->alinhaNaBanda();
        o.autoTamanho = t->autoTamanho();
        // The cast to Rotulo relies on this test, which is true for labels alone. The labels
        // filled at printing keep an empty caption in the row.
        if (CaptionEditavel(componente))
            o.caption = static_cast<const Rotulo *>(e)->caption();
    }
    return o;
}

// ----------------------------------------------------------------------------------------
// Writing

bool GravaLayout(LayoutRelatorio &layout, QString *erro)
{
    // The row is found by PADRAO and NOME, not by the code passed in: saving under an existing
    // name overwrites that layout, and a new name adds one. The old code is remembered so that a
    // failed save can put it back.
    const int codigoAntes = layout.codigo;
    try {
        // dsLayout() also checks the connection, which has to happen before FModule is used below.
        dsLayout().close();
        dsObjeto().close();
        db::Transacao tr(FModule->IBDbMaster, QStringLiteral("IBTrGravaLayout"));
        tr.inicia();
        try {
            ConjuntoGravacao lay(tr, *FModule->IBDSNewLayout);
            lay.setSql(QStringList{QStringLiteral("select * from NewLayout"), QStringLiteral("where Flag <> 3"),
                                   QStringLiteral("and Padrao = :PADRAO"), QStringLiteral("and Nome = :NOME")});
            lay.setParametro(QStringLiteral("PADRAO"), layout.padrao);
            lay.setParametro(QStringLiteral("NOME"), layout.nome);
            lay.open();
            // Remembered now because it is needed again after the post, to decide whether old
            // objects have to be marked.
            const bool existe = !lay.isEmpty();
            if (existe)
                lay.edit();
            else
                lay.append();
            lay.campo(QStringLiteral("PADRAO")).setAsString(layout.padrao);
            lay.campo(QStringLiteral("NOME")).setAsString(layout.nome);
            lay.campo(QStringLiteral("LAYOUTDEFAULT")).setAsString(SimNao(layout.layoutDefault));
            lay.campo(QStringLiteral("FONTNAME")).setAsString(layout.fonte);
            lay.campo(QStringLiteral("MARGINTOP")).setAsInteger(layout.margemSuperior);
            lay.campo(QStringLiteral("MARGINBOTTOM")).setAsInteger(layout.margemInferior);
            lay.campo(QStringLiteral("MARGINLEFT")).setAsInteger(layout.margemEsquerda);
            lay.campo(QStringLiteral("MARGINRIGHT")).setAsInteger(layout.margemDireita);
            lay.grava();
            // Read back after the post, since the object rows need it for CODNEWLAYOUT. A code of
            // 0 would leave them tied to no layout, so the save stops there.
            layout.codigo = lay.campo(QStringLiteral("CODIGO")).asInteger();
            if (layout.codigo == 0)
                throw db::ErroBanco(QStringLiteral("O banco de dados não devolveu o código do layout."));

            // Leaves one default per PADRAO: if layout 3 is the default and 7 is saved as default,
            // 3 is rewritten with "Não". The code has to be known by now, as it keeps the layout
            // just saved out of the select.
            if (layout.layoutDefault) {
                ConjuntoGravacao outros(tr, *FModule->IBDSNewLayout);
                outros.setSql(QStringList{QStringLiteral("select * from NewLayout"), QStringLiteral("where Flag <> 3"),
                                          QStringLiteral("and Padrao = :PADRAO"),
                                          QStringLiteral("and Codigo <> :CODIGO"),
                                          QStringLiteral("and LayoutDefault = :SIM")});
                outros.setParametro(QStringLiteral("PADRAO"), layout.padrao);
                outros.setParametro(QStringLiteral("CODIGO"), layout.codigo);
                outros.setParametro(QStringLiteral("SIM"), SIM);
                outros.open();
                for (outros.first(); !outros.eof(); outros.next()) {
                    outros.edit();
                    outros.campo(QStringLiteral("LAYOUTDEFAULT")).setAsString(NAO);
                    outros.grava();
                }
            }

            // Objects are replaced, not compared: the old rows are marked and the whole list is
            // inserted anew. Marking must come first, or the new rows would be marked too.
            if (existe)
                marcaObjetosExcluidos(tr, layout.codigo);
            ConjuntoGravacao obj(tr, *FModule->IBDSNewLayoutObject);
            obj.setSql(QStringList{QStringLiteral("select * from NewLayoutObject"), QStringLiteral("where Flag <> 3"),
                                   QStringLiteral("and CodNewLayout = :CODIGO")});
            obj.setParametro(QStringLiteral("CODIGO"), layout.codigo);
            obj.open();
            for (const ObjetoLayout &o : std::as_const(layout.objetos)) {
                obj.append();
                escreveObjeto(obj, layout.codigo, o);
                obj.grava();
            }
        } catch (...) {
            // Unwinding has already destroyed the datasets of the try block when the rollback
            // runs. The rethrow hands an ErroBanco to the outer handler, which reports it;
            // exceptions of other types go on to the caller.
            if (tr.ativa())
                tr.rollback();
            throw;
        }
        // Stands outside the inner try, so the writing datasets are gone before the commit. If the
        // commit throws ErroBanco, the outer handler makes the function return false.
        tr.commit();
        return true;
    } catch (const db::ErroBanco &e) {
        // Undoes the assignment made after the post, so the caller does not keep the code of a row
        // that was never committed.
        layout.codigo = codigoAntes;
        if (erro)
            *erro = e.mensagem();
        return false;
    }
}

// Marks the layouts of that PADRAO and NOME as deleted, together with their objects. The error
// text is set only for Falhou; a name that is not found leaves it untouched.
ResultadoExclusao ExcluiLayout(const QString &padrao, const QString &nome, QString *erro)
{
    try {
        dsLayout().close();
        dsObjeto().close();
        db::Transacao tr(FModule->IBDbMaster, QStringLiteral("IBTrExcluiLayout"));
        tr.inicia();
        bool achou = false;
        try {
            ConjuntoGravacao lay(tr, *FModule->IBDSNewLayout);
            lay.setSql(QStringList{QStringLiteral("select * from NewLayout"), QStringLiteral("where Flag <> 3"),
                                   QStringLiteral("and Padrao = :PADRAO"), QStringLiteral("and Nome = :NOME")});
            lay.setParametro(QStringLiteral("PADRAO"), padrao);
            lay.setParametro(QStringLiteral("NOME"), nome);
            lay.open();
            // A loop, so that if several rows share the name, all of them are marked; one failure
            // undoes them all.
            for (lay.first(); !lay.eof(); lay.next()) {
                achou = true;
                marcaObjetosExcluidos(tr, lay.campo(QStringLiteral("CODIGO")).asInteger());
                lay.marcaExcluido();
            }
        } catch (...) {
            if (tr.ativa())
                tr.rollback();
            throw;
        }
        // Nothing was written in this case, so the transaction is simply ended.
        if (!achou) {
            tr.rollback();
            return ResultadoExclusao::NaoEncontrado;
        }
        tr.commit();
        return ResultadoExclusao::Excluido;
    } catch (const db::ErroBanco &e) {
        if (erro)
            *erro = e.mensagem();
        return ResultadoExclusao::Falhou;
    }
}

} // namespace vx::rel
