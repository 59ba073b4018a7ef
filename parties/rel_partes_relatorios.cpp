/*
 * Lays out six list reports; the constructors read no rows, they set a title, bind a data source
 * and place captions and fields on bands. The reports that print a block per row send par and
 * linha calls through Bloco, which keeps the pen position and at the end fits the band's height to
 * what was placed. The roles and banks lists share duasColunas instead. Data sources are looked up
 * while the constructor runs, so the data modules must exist before a report is built.
 * RegistraRelatoriosPartes then ties each class to a name.
 */
#include "parties/rel_partes_relatorios.h"

#include "core/db/campo.h"
#include "core/db/dataset.h"
#include "core/db/tabela_memoria.h"
#include "core/modulos/modulos.h"
#include "core/usecundaria.h"
#include "parties/rel_partes_fornecref.h"
#include "reporting/base/registro_relatorios.h"
#include "reporting/dados_relatorio.h"
#include "reporting/fontes.h"

namespace vx {

using namespace rel;

namespace {

// Lines advance by 15 while text cells are 13 high, which leaves 2 units free between one line of
// text and the next.
constexpr double ALTURA_LINHA = 15;
constexpr double ALTURA_TEXTO = 13;

// Bloco measures captions with this same font, so a change here also moves the fields that follow
// a caption on its line.
QFont fonteRotulo()
{
    return FonteRelatorio(QStringLiteral("Arial"), 8, true);
}

QFont fonteDado()
{
    return FonteRelatorio(QStringLiteral("Arial"), 8);
}

// Lays a block of "Caption value" pairs out in lines across a band.
class Bloco {
public:
    // Both pointers are borrowed, not owned. The source may be null, because the report
    // constructors pass on whatever dataSetPA returned.
    Bloco(Banda *banda, db::FonteDados *fonte) : banda_(banda), fonte_(fonte), medida_(fonteRotulo()) {}

    // Belongs between lines, not before the first one: y_ already starts at 2, so one call puts
    // the pen at 17 and two put it at 32.
    void linha() { y_ += ALTURA_LINHA; x_ = 0; }
    void primeiraLinha() { y_ = 2; x_ = 0; }

    // The bold caption, then the field of the data source.
    CampoBD *par(const QString &id, const QString &caption, const QString &campo, double largura)
    {
        // The caption goes first because rotulo moves x_ to where the field begins. With a caption
        // measured at 30 the label is 32 wide, the field starts at 35, and a field 50 wide leaves
        // the pen at 93. The id only names the two items, so it has to tell apart fields with the
        // same caption: the employee report uses UF, NUF and CTPSUF, all three captioned UF.
        rotulo(id, caption);
        CampoBD *c = banda_->criaCampo(QStringLiteral("QRDBTxt") + id, QRectF(x_, y_, largura, ALTURA_TEXTO), fonte_, campo);
        c->defineFonte(fonteDado());
        x_ += largura + 8;
        return c;
    }
    Expressao *parCalculado(const QString &id, const QString &caption, std::function<QString()> calcula, double largura)
    {
        // Placed exactly like par, but the text comes from calcula. The function is moved into the
        // expression and can run long after this call, so whatever it captures must outlive the
        // report's printing.
        rotulo(id, caption);
        Expressao *e = banda_->criaExpressao(QStringLiteral("QRExpr") + id, QRectF(x_, y_, largura, ALTURA_TEXTO),
                                             std::move(calcula));
        e->defineFonte(fonteDado());
        x_ += largura + 8;
        return e;
    }
    Rotulo *rotulo(const QString &id, const QString &caption)
    {
        // The cell follows the measured text, so a longer caption pushes the rest of its line to
        // the right. Nothing wraps here; the caller has to keep the sum of captions and fields
        // within the band.
        const double largura = medida_.largura(caption) + 2;
        Rotulo *r = banda_->criaRotulo(QStringLiteral("QRLbl") + id, QRectF(x_, y_, largura, ALTURA_TEXTO), caption);
        r->defineFonte(fonteRotulo());
        x_ += largura + 3;
        return r;
    }
    // Sets x_ outright instead of stepping it, so moving on from the present position takes x()
    // plus the distance.
    void recua(double x) { x_ = x; }
    double y() const { return y_; }
    double x() const { return x_; }
    // A horizontal rule across the band below the current line.
    void regua(const QString &nome)
    {
        // The rule lies where the next line would have begun, and the extra 4 in y_ pushes that
        // line below it. With y_ at 92 the rule covers 107 to 109 and the following linha lands on
        // 111. The caller still has to make that linha call.
        banda_->criaForma(nome, QRectF(0, y_ + ALTURA_LINHA, 718, 2), TipoForma::LinhaHorizontal);
        y_ += 4;
    }
    // The band's height after the last line, ruled below.
    void fecha()
    {
        // Replaces the height given to criaBanda, which is therefore just a starting value: the
        // employee block is created at 200, reaches y_ 141 and ends up 159 high. It goes by the
        // current y_, so it must come after the last pair.
        banda_->defineAltura(y_ + ALTURA_LINHA + 3);
        Moldura &m = banda_->moldura();
        m.base = true;
    }

private:
    Banda *banda_;
    db::FonteDados *fonte_;
    MedidaFonte medida_;
    double y_ = 2;
    double x_ = 0;
};

// Two columns per page: a bold header ruled below and one line per row, the code centred.
void duasColunas(TFRPadraoRel &r, db::FonteDados *fonte, const QString &tituloNome, const QString &campoNome)
{
    // The column count and gap are set before larguraColuna is read, since the name cells are
    // sized from that width.
    r.defineColunas(2);
    r.defineEspacoColunas(5);
    const double largura = r.larguraColuna();
    Banda *cab = r.criaBanda(TipoBanda::CabecalhoColuna, QStringLiteral("ColumnHeaderBand1"), 18);
    cab->moldura().base = true;
    Rotulo *c = cab->criaRotulo(QStringLiteral("QRLblCodigo"), QRectF(0, 2, 50, ALTURA_TEXTO), QStringLiteral("Código"));
    c->defineAlinhamento(Alinhamento::Centro);
    // The name cell starts 8 after the code cell and ends 2 short of the column's edge: in a
    // column 350 wide it is 290 wide and ends at 348. The detail band repeats the same positions,
    // so the two have to be changed together to keep titles above their values.
    Rotulo *n = cab->criaRotulo(QStringLiteral("QRLblNome"), QRectF(58, 2, largura - 60, ALTURA_TEXTO), tituloNome);
    for (Rotulo *l : {c, n})
        l->defineFonte(fonteRotulo());
    Banda *det = r.criaBanda(TipoBanda::Detalhe, QStringLiteral("DetailBand1"), 16);
    // CODIGO is fixed, so a source passed in needs a field of that name. The name field varies:
    // NOME for roles, BANCO for banks.
    CampoBD *dc = det->criaCampo(QStringLiteral("QRDBTxtCodigo"), QRectF(0, 1, 50, ALTURA_TEXTO), fonte,
                                 QStringLiteral("CODIGO"));
    dc->defineAlinhamento(Alinhamento::Centro);
    CampoBD *dn = det->criaCampo(QStringLiteral("QRDBTxtNome"), QRectF(58, 1, largura - 60, ALTURA_TEXTO), fonte,
                                 campoNome);
    for (CampoBD *e : {dc, dn})
        e->defineFonte(fonteDado());
    // Binds the report itself as well as its fields, so the constructors that use this function
    // need not do it.
    r.defineFonteDados(fonte);
}

// Taking a pointer to member lets the module be tested before its dataset is reached. Without
// FModulePA the result is null, and the callers still build their layout with a null source.
db::DataSet *dataSetPA(db::DataSet *TFModulePA::*membro)
{
    return FModulePA ? FModulePA->*membro : nullptr;
}

} // namespace

TFRFunc::TFRFunc(QObject *dono) : TFRPadraoRel(dono, QStringLiteral("FRFunc"))
{
    defineTitulo(QStringLiteral("Relatório de Funcionários"));
    // Looked up once and shared by the report, its fields and the commission function below.
    // Another dataset put into the module later would not reach a report already built.
    db::DataSet *ds = dataSetPA(&TFModulePA::IBDSFuncion);
    defineFonteDados(ds);
    Banda *det = criaBanda(TipoBanda::Detalhe, QStringLiteral("DetailBand1"), 200);
    Bloco b(det, ds);
    b.par(QStringLiteral("Codigo"), QStringLiteral("Código"), QStringLiteral("CODIGO"), 50);
    b.par(QStringLiteral("Nome"), QStringLiteral("Nome"), QStringLiteral("NOME"), 330);
    b.linha();
    b.par(QStringLiteral("EstCivil"), QStringLiteral("Estado Civil"), QStringLiteral("ESTCIVIL"), 80);
    b.par(QStringLiteral("Conjuge"), QStringLiteral("Cônjuge"), QStringLiteral("CONJUGE"), 300);
    b.linha();
    b.par(QStringLiteral("Ender"), QStringLiteral("End."), QStringLiteral("ENDER"), 300);
    b.par(QStringLiteral("Comp"), QStringLiteral("Comp."), QStringLiteral("COMP"), 300);
    b.linha();
    b.par(QStringLiteral("Bairro"), QStringLiteral("Bairro"), QStringLiteral("BAIRRO"), 200);
    b.par(QStringLiteral("Cidade"), QStringLiteral("Cidade"), QStringLiteral("CIDADE"), 220);
    b.par(QStringLiteral("UF"), QStringLiteral("UF"), QStringLiteral("UF"), 20);
    b.par(QStringLiteral("CEP"), QStringLiteral("CEP"), QStringLiteral("CEP"), 65);
    b.linha();
    b.par(QStringLiteral("Fone"), QStringLiteral("Fone"), QStringLiteral("FONE"), 100);
    b.par(QStringLiteral("DtNasc"), QStringLiteral("Dt. Nasc."), QStringLiteral("DTNASC"), 65);
    b.par(QStringLiteral("NCidade"), QStringLiteral("Natural"), QStringLiteral("NCIDADE"), 220);
    b.par(QStringLiteral("NUF"), QStringLiteral("UF"), QStringLiteral("NUF"), 20);
    b.linha();
    b.par(QStringLiteral("CPF"), QStringLiteral("CPF"), QStringLiteral("CPF"), 100);
    b.par(QStringLiteral("Ident"), QStringLiteral("Identidade"), QStringLiteral("IDENT"), 120);
    b.linha();
    b.par(QStringLiteral("Pai"), QStringLiteral("Pai"), QStringLiteral("PAI"), 300);
    b.par(QStringLiteral("Mae"), QStringLiteral("Mãe"), QStringLiteral("MAE"), 300);
    b.regua(QStringLiteral("QRShpRegua"));
    b.linha();
    b.par(QStringLiteral("Reduz"), QStringLiteral("Nome Reduzido"), QStringLiteral("REDUZ"), 100);
    b.par(QStringLiteral("Cargo"), QStringLiteral("Cargo"), QStringLiteral("CARGO"), 170);
    b.par(QStringLiteral("Salario"), QStringLiteral("Salário"), QStringLiteral("SALARIO"), 80);
    // The commission: the first rate, and the second one where the scheme keeps it.
    b.parCalculado(QStringLiteral("Comissao"), QStringLiteral("Comissão"), [ds]() -> QString {
        // A missing or closed dataset, or one past its last row, gives empty text. On a row, a
        // null COMISS2 leaves just the first rate; when both are set, a slash separates them.
        if (!ds || !ds->active() || ds->eof())
            return QString();
        const db::Campo &c1 = ds->campo(QStringLiteral("COMISS1"));
        const db::Campo &c2 = ds->campo(QStringLiteral("COMISS2"));
        QString t = c1.isNull() ? QString() : FormataValor(2, c1.asFloat());
        if (!c2.isNull())
            t += QStringLiteral(" / ") + FormataValor(2, c2.asFloat());
        return t;
    }, 90);
    b.linha();
    // The labour card in a box of its own.
    const double topoCaixa = b.y() - 2;
    // The box drawn below starts at x 0, so this indent of 4 keeps its caption off the left edge.
    b.recua(4);
    b.rotulo(QStringLiteral("CTPS"), QStringLiteral("Carteira de Trabalho"));
    b.par(QStringLiteral("CTPSNum"), QStringLiteral("Número"), QStringLiteral("CTPSNUM"), 55);
    b.par(QStringLiteral("CTPSSerie"), QStringLiteral("Série"), QStringLiteral("CTPSSERIE"), 45);
    b.par(QStringLiteral("CTPSUF"), QStringLiteral("UF"), QStringLiteral("CTPSUF"), 20);
    // Drawn after its contents because its width is the pen position behind the last field, which
    // depends on the measured captions. This line stands at y 126, so the box runs from 124 to 141
    // around text from 126 to 139.
    det->criaForma(QStringLiteral("QRShpCTPS"), QRectF(0, topoCaixa, b.x(), ALTURA_LINHA + 2), TipoForma::Retangulo);
    // Steps past the right edge of the box; the pairs that follow share its line but stand outside
    // it.
    b.recua(b.x() + 6);
    b.par(QStringLiteral("PIS"), QStringLiteral("PIS"), QStringLiteral("PIS"), 90);
    b.par(QStringLiteral("CBO"), QStringLiteral("CBO"), QStringLiteral("CBO"), 50);
    b.par(QStringLiteral("Base"), QStringLiteral("Base"), QStringLiteral("BASE"), 60);
    b.linha();
    b.par(QStringLiteral("DtAdm"), QStringLiteral("Dt. Adm."), QStringLiteral("DTADM"), 65);
    b.par(QStringLiteral("QtFilho"), QStringLiteral("Qt. Filhos"), QStringLiteral("QTFILHO"), 30);
    b.par(QStringLiteral("Obs"), QStringLiteral("Obs."), QStringLiteral("OBS"), 420);
    b.fecha();
}

TFRCargo::TFRCargo(QObject *dono) : TFRPadraoRel(dono, QStringLiteral("FRCargo"))
{
    defineTitulo(QStringLiteral("Cargos"));
    duasColunas(*this, dataSetPA(&TFModulePA::IBDSCargo), QStringLiteral("Cargo"), QStringLiteral("NOME"));
}

TFRBanco::TFRBanco(QObject *dono) : TFRPadraoRel(dono, QStringLiteral("FRBanco"))
{
    defineTitulo(QStringLiteral("Bancos"));
    // dataSetPA takes members of TFModulePA only, so the null test for FModuleDoc is written out
    // here.
    duasColunas(*this, FModuleDoc ? FModuleDoc->IBDSBanco : nullptr, QStringLiteral("Banco"), QStringLiteral("BANCO"));
}

TFRFornecPJ::TFRFornecPJ(QObject *dono) : TFRPadraoRel(dono, QStringLiteral("FRFornecPJ"))
{
    defineTitulo(QStringLiteral("Relatório de Fornecedores"));
    // Nothing here selects legal persons. The natural-person report reads the same dataset, so
    // before printing it must hold the right kind of supplier, with the columns named below, such
    // as CNPJ, CGF and FANT.
    db::DataSet *ds = dataSetPA(&TFModulePA::IBDSFornec);
    defineFonteDados(ds);
    Banda *det = criaBanda(TipoBanda::Detalhe, QStringLiteral("DetailBand1"), 100);
    Bloco b(det, ds);
    b.par(QStringLiteral("Codigo"), QStringLiteral("Código"), QStringLiteral("CODIGO"), 50);
    b.par(QStringLiteral("Nome"), QStringLiteral("Razão Social"), QStringLiteral("NOME"), 380);
    b.linha();
    b.par(QStringLiteral("Fant"), QStringLiteral("Nome Fantasia"), QStringLiteral("FANT"), 280);
    b.par(QStringLiteral("Ender"), QStringLiteral("End."), QStringLiteral("ENDER"), 300);
    b.linha();
    b.par(QStringLiteral("Comp"), QStringLiteral("Complemento"), QStringLiteral("COMP"), 260);
    b.par(QStringLiteral("Bairro"), QStringLiteral("Bairro"), QStringLiteral("BAIRRO"), 260);
    b.linha();
    b.par(QStringLiteral("Cidade"), QStringLiteral("Cidade"), QStringLiteral("CIDADE"), 170);
    b.par(QStringLiteral("UF"), QStringLiteral("UF"), QStringLiteral("UF"), 20);
    b.par(QStringLiteral("CEP"), QStringLiteral("CEP"), QStringLiteral("CEP"), 65);
    b.par(QStringLiteral("CNPJ"), QStringLiteral("CNPJ"), QStringLiteral("CNPJ"), 115);
    b.par(QStringLiteral("CGF"), QStringLiteral("CGF"), QStringLiteral("CGF"), 100);
    b.linha();
    b.par(QStringLiteral("Fone"), QStringLiteral("Fone"), QStringLiteral("FONE"), 100);
    b.par(QStringLiteral("Fax"), QStringLiteral("Fax"), QStringLiteral("FAX"), 100);
    b.par(QStringLiteral("Email"), QStringLiteral("e-mail"), QStringLiteral("EMAIL"), 300);
    b.linha();
    b.par(QStringLiteral("HP"), QStringLiteral("Site"), QStringLiteral("HP"), 220);
    b.par(QStringLiteral("Cont1"), QStringLiteral("Contato 1."), QStringLiteral("CONT1"), 150);
    b.par(QStringLiteral("Cont2"), QStringLiteral("Contato 2."), QStringLiteral("CONT2"), 150);
    // Six lines leave y_ at 77, which makes the band 95 high.
    b.fecha();
}

TFRFornecPF::TFRFornecPF(QObject *dono) : TFRPadraoRel(dono, QStringLiteral("FRFornecPF"))
{
    defineTitulo(QStringLiteral("Relatório de Fornecedores"));
    // Shared with the legal-person report, but read through CPF, IDENT and CEL. The choice of
    // report class has to match the rows selected beforehand.
    db::DataSet *ds = dataSetPA(&TFModulePA::IBDSFornec);
    defineFonteDados(ds);
    Banda *det = criaBanda(TipoBanda::Detalhe, QStringLiteral("DetailBand1"), 80);
    Bloco b(det, ds);
    b.par(QStringLiteral("Codigo"), QStringLiteral("Código"), QStringLiteral("CODIGO"), 50);
    b.par(QStringLiteral("Nome"), QStringLiteral("Nome"), QStringLiteral("NOME"), 380);
    b.linha();
    b.par(QStringLiteral("Ender"), QStringLiteral("End."), QStringLiteral("ENDER"), 300);
    b.par(QStringLiteral("Comp"), QStringLiteral("Complemento"), QStringLiteral("COMP"), 260);
    b.linha();
    b.par(QStringLiteral("Bairro"), QStringLiteral("Bairro"), QStringLiteral("BAIRRO"), 250);
    b.par(QStringLiteral("Cidade"), QStringLiteral("Cidade"), QStringLiteral("CIDADE"), 220);
    b.par(QStringLiteral("UF"), QStringLiteral("UF"), QStringLiteral("UF"), 20);
    b.linha();
    b.par(QStringLiteral("CEP"), QStringLiteral("CEP"), QStringLiteral("CEP"), 65);
    b.par(QStringLiteral("CPF"), QStringLiteral("CPF"), QStringLiteral("CPF"), 100);
    b.par(QStringLiteral("Ident"), QStringLiteral("Identidade"), QStringLiteral("IDENT"), 120);
    b.linha();
    b.par(QStringLiteral("Cel"), QStringLiteral("Cel."), QStringLiteral("CEL"), 100);
    b.par(QStringLiteral("Fone"), QStringLiteral("Fone"), QStringLiteral("FONE"), 100);
    b.par(QStringLiteral("Fax"), QStringLiteral("Fax"), QStringLiteral("FAX"), 100);
    b.par(QStringLiteral("Email"), QStringLiteral("e-mail"), QStringLiteral("EMAIL"), 250);
    b.fecha();
}

TFRFornecRef::TFRFornecRef(QObject *dono) : TFRPadraoRel(dono, QStringLiteral("FRFornecRef"))
{
    defineTitulo(QStringLiteral("Referências Comerciais"));
    // The report is bound to the memory table itself, not to a copy, so the picked rows have to
    // stay in it until printing is over. FModulePA plays no part in this layout.
    db::FonteDados *fonte = CDSFornec();
    defineFonteDados(fonte);
    Banda *det = criaBanda(TipoBanda::Detalhe, QStringLiteral("DetailBand1"), 110);
    Bloco b(det, fonte);
    // Field names follow the spelling of the memory table, not the upper-case columns used by the
    // other reports; email below is all lower case. Both kinds of supplier share this layout,
    // hence the merged CNPJ_CPF and CGF_Ident.
    b.par(QStringLiteral("Nome"), QStringLiteral("Razão Social"), QStringLiteral("Nome"), 450);
    b.linha();
    b.par(QStringLiteral("Fant"), QStringLiteral("Nome Fantasia"), QStringLiteral("Fant"), 450);
    b.linha();
    b.par(QStringLiteral("Ender"), QStringLiteral("Endereço"), QStringLiteral("Ender"), 300);
    b.par(QStringLiteral("Comp"), QStringLiteral("Compl."), QStringLiteral("Comp"), 260);
    b.linha();
    b.par(QStringLiteral("Bairro"), QStringLiteral("Bairro"), QStringLiteral("Bairro"), 200);
    b.par(QStringLiteral("Cidade"), QStringLiteral("Cidade"), QStringLiteral("Cidade"), 200);
    b.par(QStringLiteral("UF"), QStringLiteral("UF"), QStringLiteral("UF"), 20);
    b.par(QStringLiteral("CEP"), QStringLiteral("CEP"), QStringLiteral("CEP"), 65);
    b.linha();
    b.par(QStringLiteral("Fone"), QStringLiteral("Fone"), QStringLiteral("Fone"), 100);
    b.par(QStringLiteral("Fax"), QStringLiteral("Fax"), QStringLiteral("Fax"), 100);
    b.par(QStringLiteral("CNPJ_CPF"), QStringLiteral("CNPJ/CPF"), QStringLiteral("CNPJ_CPF"), 115);
    b.par(QStringLiteral("CGF_Ident"), QStringLiteral("CGF/Ident."), QStringLiteral("CGF_Ident"), 110);
    b.linha();
    b.par(QStringLiteral("Email"), QStringLiteral("e-mail"), QStringLiteral("email"), 280);
    b.par(QStringLiteral("HP"), QStringLiteral("Site"), QStringLiteral("HP"), 280);
    b.linha();
    b.par(QStringLiteral("Cont1"), QStringLiteral("Contato"), QStringLiteral("Cont1"), 280);
    b.par(QStringLiteral("Cont2"), QStringLiteral("Contato"), QStringLiteral("Cont2"), 280);
    b.fecha();
}

void RegistraRelatoriosPartes()
{
    // The text repeats the class name with its leading T, unlike the report name FRFunc given to
    // the base class. A new report needs its own line here to be found by name.
    RegistraRelatorio<TFRFunc>(QStringLiteral("TFRFunc"));
    RegistraRelatorio<TFRCargo>(QStringLiteral("TFRCargo"));
    RegistraRelatorio<TFRBanco>(QStringLiteral("TFRBanco"));
    RegistraRelatorio<TFRFornecPJ>(QStringLiteral("TFRFornecPJ"));
    RegistraRelatorio<TFRFornecPF>(QStringLiteral("TFRFornecPF"));
    RegistraRelatorio<TFRFornecRef>(QStringLiteral("TFRFornecRef"));
}

} // namespace vx
