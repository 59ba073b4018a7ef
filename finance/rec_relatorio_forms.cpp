#include "finance/rec_relatorio_forms.h"

#include "ui_TFRelRCh.h"
#include "ui_TFRelRec.h"

#include "core/acesso/acesso.h"
#include "core/db/campo.h"
#include "core/db/dataset.h"
#include "core/mensagens.h"
#include "core/modulos/modulos.h"
#include "core/usecundaria.h"
#include "finance/financeiro_regras.h"
#include "finance/rec_campos.h"
#include "reporting/base/registro_relatorios.h"
#include "reporting/fontes.h"
#include "reporting/relatorio.h"

#include <QComboBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>

namespace vx {

using namespace rel;

namespace {

const QString Moeda = QStringLiteral("###,###,##0.00");
constexpr double AlturaLinha = 13;

QFont fonteTitulo()
{
    return fonteRelatorio(QStringLiteral("Arial"), 7, true);
}

QFont fonteDado()
{
    return fonteRelatorio(QStringLiteral("Arial"), 7);
}

db::DataSet *doc(db::DataSet *TFModuleDoc::*membro)
{
    return FModuleDoc ? FModuleDoc->*membro : nullptr;
}

// Opens the receivable's payments on account for the sub-detail.
void abrePCs(const QString &codigo)
{
    db::reabreCom(FModuleDoc->IBDSRecPC,
                  {QStringLiteral("select * from RecPC"), QStringLiteral("where Flag <> 3"),
                   QStringLiteral("and CodDoc = :Codigo"), QStringLiteral("order by Data desc")},
                  {{QStringLiteral("Codigo"), codigo}});
}

} // namespace

RelatorioColunas::RelatorioColunas(QObject *dono, const QString &nome, const QString &titulo, db::DataSet *fonte,
                                   const std::vector<Coluna> &colunas, int linhasTotais, bool paisagem)
    : TFRPadraoRel(dono, nome)
{
    if (paisagem)
        defineOrientacao(Orientacao::Paisagem);
    defineTitulo(titulo);
    defineFonteDados(fonte);
    const double largura = larguraUtil();
    Banda *cab = criaBanda(TipoBanda::CabecalhoColuna, QStringLiteral("ColumnHeaderBand1"), 2 * AlturaLinha + 4);
    cab->moldura().base = true;
    detalhe_ = criaBanda(TipoBanda::Detalhe, QStringLiteral("DetailBand1"), 2 * AlturaLinha + 2);
    // Two lines of columns, so that the analytic reports fit their page; each line's
    // columns share the page's width by their weights.
    double pesos = 0;
    for (const Coluna &c : colunas)
        pesos += c.peso;
    std::vector<int> linhaDe;
    double acumulado = 0;
    for (const Coluna &c : colunas) {
        linhaDe.push_back(acumulado + c.peso / 2 > pesos / 2 ? 1 : 0);
        acumulado += c.peso;
    }
    double pesoLinha[2] = {0, 0};
    int qtLinha[2] = {0, 0};
    for (size_t i = 0; i < colunas.size(); ++i) {
        pesoLinha[linhaDe[i]] += colunas[i].peso;
        ++qtLinha[linhaDe[i]];
    }
    const QFont ft = fonteTitulo(), fd = fonteDado();
    double x[2] = {0, 0};
    for (size_t i = 0; i < colunas.size(); ++i) {
        const Coluna &c = colunas[i];
        const int linha = linhaDe[i];
        const double w = (largura - 4 * qtLinha[linha]) * c.peso / pesoLinha[linha];
        const QString id = QString::fromLatin1(c.campo);
        Rotulo *r = cab->criaRotulo(QStringLiteral("QRLbl") + id, QRectF(x[linha], 2 + linha * AlturaLinha, w, AlturaLinha - 1),
                                    QString::fromUtf8(c.titulo));
        r->defineAutoTamanho(false);
        r->defineFonte(ft);
        CampoBD *f = detalhe_->criaCampo(QStringLiteral("QRDBTxt") + id, QRectF(x[linha], 1 + linha * AlturaLinha, w, AlturaLinha - 1),
                                         fonte, id, c.valor ? Moeda : QString());
        f->defineFonte(fd);
        // A text longer than its column is cut to the column.
        for (ElementoTexto *e : {static_cast<ElementoTexto *>(r), static_cast<ElementoTexto *>(f)}) {
            const QFont fonteE = e == r ? ft : fd;
            e->defineAoImprimir([w, fonteE](ElementoTexto &, QString &texto) {
                const MedidaFonte m(fonteE);
                while (!texto.isEmpty() && m.largura(texto) > w - 1)
                    texto.chop(1);
            });
        }
        if (c.valor) {
            r->defineAlinhamento(Alinhamento::Direita);
            f->defineAlinhamento(Alinhamento::Direita);
        }
        x[linha] += w + 4;
    }
    Banda *sum = criaBanda(TipoBanda::Sumario, QStringLiteral("SummaryBand1"), linhasTotais * AlturaLinha + 6);
    sum->moldura().topo = true;
    for (int i = 0; i < linhasTotais; ++i) {
        Expressao *e = sum->criaExpressao(QStringLiteral("QRLblTotal") + QString::number(i + 1),
                                          QRectF(largura - 300, 3 + i * AlturaLinha, 300, AlturaLinha - 1),
                                          [this, i] { return Totais.value(i); });
        e->defineFonte(fonteTitulo());
        e->defineAlinhamento(Alinhamento::Direita);
    }
}

namespace {

// The payments on account printed beneath each receivable.
void subDetalhePCs(RelatorioColunas &r, Banda *detalhe)
{
    db::DataSet *pc = doc(&TFModuleDoc::IBDSRecPC);
    SubDetalhe *s = r.criaSubDetalhe(QStringLiteral("QRSubDetail1"), AlturaLinha, pc);
    Banda *cab = s->criaCabecalho(QStringLiteral("QRBndCabPC"), AlturaLinha);
    const char *const cols[][3] = {{"Data", "Data", "DATA"}, {"Valor", "Valor dado por conta", "VALOR"},
                                   {"Forma", "Forma de Pagamento", "FORMAPGTO"}};
    for (int i = 0; i < 3; ++i) {
        Rotulo *l = cab->criaRotulo(QStringLiteral("QRLblPC") + QLatin1String(cols[i][0]),
                                    QRectF(60 + i * 130, 0, 120, AlturaLinha - 1), QString::fromUtf8(cols[i][1]));
        l->defineFonte(fonteTitulo());
        CampoBD *c = s->criaCampo(QStringLiteral("QRDBTxtPC") + QLatin1String(cols[i][0]),
                                  QRectF(60 + i * 130, 0, 120, AlturaLinha - 1), pc, QLatin1String(cols[i][2]),
                                  i == 1 ? Moeda : QString());
        c->defineFonte(fonteDado());
    }
    if (detalhe)
        detalhe->defineAntesImprimir([](Banda &, bool &) {
            if (FModuleDoc && FModuleDoc->IBDSRec->active())
                abrePCs(FModuleDoc->IBDSRec->campo(QStringLiteral("CODIGO")).asString());
        });
}

} // namespace

TFRRec::TFRRec(QObject *dono)
    : RelatorioColunas(dono, QStringLiteral("FRRec"), QStringLiteral("Recebimentos"), doc(&TFModuleDoc::IBDSRec),
                       {{"Nº do Doc.", "CODIGO", 1.2, false},  {"Tipo", "TIPO", 1, false},
                        {"Dt. Doc.", "DTDOC", 0.8, false},     {"Vendedor", "VEND", 1.4, false},
                        {"Cód.", "CODCLIENTE", 0.5, false},    {"Cliente", "CLIENTE", 2, false},
                        {"Dt. Venc.", "DTVENC", 0.8, false},   {"Valor Doc.", "VALOR", 1, true},
                        {"Multa (%)", "MULTA", 0.7, true},     {"Vr. Multa", "VRMULTA", 0.8, true},
                        {"Dt. Pgto.", "DTPGTO", 0.8, false},   {"Dias Atraso", "Atraso", 0.7, false},
                        {"Vr. Jr. Pago", "VRJRPGTO", 0.9, true}, {"Vr. Pago", "VRPGTO", 1, true},
                        {"Total dado p/Conta", "VRCONTA", 1.2, true}, {"Vr. Bruto Restante", "VrRestCalc", 1.2, true},
                        {"Baixa", "BAIXA", 0.5, false},        {"Vr. Desc.", "VRDESC", 0.8, true},
                        {"Vr. Liq.", "VRLIQ", 1, true},        {"Desc. (%)", "DESCONT", 0.7, true},
                        {"Jr. Mês (%)", "JRMES", 0.8, true},   {"Vr. Juro Dia", "VRJURO", 0.9, true}},
                       4, true)
{
    subDetalhePCs(*this, detalhe_);
}

TFRRec2::TFRRec2(QObject *dono)
    : RelatorioColunas(dono, QStringLiteral("FRRec2"), QStringLiteral("Recebimentos"), doc(&TFModuleDoc::IBDSRec),
                       {{"Nº do Doc.", "CODIGO", 1.2, false}, {"Tipo", "TIPO", 1, false},
                        {"Dt. Doc.", "DTDOC", 0.8, false},    {"Cód.", "CODCLIENTE", 0.5, false},
                        {"Cliente", "CLIENTE", 2.2, false},   {"Dt. Venc.", "DTVENC", 0.8, false},
                        {"Valor Doc.", "VALOR", 1, true},     {"Dt. Pgto.", "DTPGTO", 0.8, false},
                        {"Vr. Pago", "VRPGTO", 1, true},      {"Total dado p/Conta", "VRCONTA", 1.2, true},
                        {"Vr. Bruto Restante", "VrRestCalc", 1.2, true}, {"Baixa", "BAIXA", 0.5, false},
                        {"Valor Liq.", "VRLIQ", 1, true}},
                       4, false)
{
    subDetalhePCs(*this, detalhe_);
}

TFRRCh::TFRRCh(QObject *dono)
    : RelatorioColunas(dono, QStringLiteral("FRRCh"), QStringLiteral("Cheques Recebidos"), doc(&TFModuleDoc::IBDSRCh),
                       {{"Cheque", "CHEQUE", 0.8, false},      {"Banco", "CODBANCO", 0.5, false},
                        {"", "BANCO", 1.2, false},             {"Agência", "AGENCIA", 0.7, false},
                        {"Nº Conta", "CONTA", 0.9, false},     {"Dt. Cheque", "DATA", 0.8, false},
                        {"Vr. Cheque", "VALOR", 1, true},      {"Cliente", "CODCLIENTE", 0.5, false},
                        {"", "CLIENTE", 1.6, false},           {"Títular", "TITULAR", 1.6, false},
                        {"CPF do Títular", "CNPJ_CPF", 1.1, false}, {"Obs.", "OBS", 1.5, false},
                        {"Baixa", "BAIXA", 0.5, false},        {"Devolv.", "DEVOL", 0.5, false},
                        {"Repassado", "REP", 0.6, false},      {"1ª Dt. Comp.", "DTCOMP1", 0.8, false},
                        {"2ª Dt. Comp.", "DTCOMP2", 0.8, false}, {"Repassado para", "CODFORNEC", 0.5, false},
                        {"", "FORNEC", 1.4, false},            {"Dt. Cadastro", "DTCAD", 0.8, false},
                        {"Dt. Repasse", "DTREP", 0.8, false},  {"Vendedor(a)", "CODVEND", 0.5, false},
                        {"", "VEND", 1.2, false}},
                       5, true)
{
}

TFRRCh2::TFRRCh2(QObject *dono)
    : RelatorioColunas(dono, QStringLiteral("FRRCh2"), QStringLiteral("Cheques Recebidos"), doc(&TFModuleDoc::IBDSRCh),
                       {{"Títular", "TITULAR", 1.6, false},    {"Cheque", "CHEQUE", 0.8, false},
                        {"Banco", "CODBANCO", 0.5, false},     {"Dt. Cheque", "DATA", 0.8, false},
                        {"Vr. Cheque", "VALOR", 1, true},      {"Cliente", "CLIENTE", 1.6, false},
                        {"Baixa", "BAIXA", 0.5, false},        {"Devolv.", "DEVOL", 0.5, false},
                        {"Repassado", "REP", 0.6, false},      {"1ª Dt. Comp.", "DTCOMP1", 0.8, false},
                        {"2ª Dt. Comp.", "DTCOMP2", 0.8, false}, {"Repassado para", "FORNEC", 1.4, false},
                        {"Dt. Cadastro", "DTCAD", 0.8, false}, {"Dt. Repasse", "DTREP", 0.8, false},
                        {"Observação", "OBS", 1.5, false},     {"Vendedor(a)", "VEND", 1.2, false},
                        {"CPF do Títular", "CNPJ_CPF", 1.1, false}},
                       5, false)
{
}

void registraRelatoriosRecebimento()
{
    registraRelatorio<TFRRec>(QStringLiteral("TFRRec"));
    registraRelatorio<TFRRec2>(QStringLiteral("TFRRec2"));
    registraRelatorio<TFRRCh>(QStringLiteral("TFRRCh"));
    registraRelatorio<TFRRCh2>(QStringLiteral("TFRRCh2"));
}

// --- Dialogs -------------------------------------------------------------------------------------

namespace {

void abreDataSet(db::DataSet *ds, const QString &sql)
{
    ds->close();
    ds->limpaParametros();
    ds->setSql(QStringList{sql});
    ds->open();
}

QString textoTotal(const char *rotulo, Fixo v)
{
    return QString::fromUtf8(rotulo) + financeiro::TextoValorMilhar(v);
}

} // namespace

TFRelRec::TFRelRec(QWidget *pai) : FormBase(pai), ui(new Ui::TFRelRec)
{
    ui->setupUi(this);
    MEdDtInicial = ui->MEdDtInicial; MEdDtFinal = ui->MEdDtFinal; EdInicial = ui->EdInicial; EdFinal = ui->EdFinal;
    MEdInicial = ui->MEdInicial; MEdFinal = ui->MEdFinal; RGrpTipo = ui->RGrpTipo; CBoxInicial = ui->CBoxInicial;
    CBoxFinal = ui->CBoxFinal; GrpFaixa = ui->GrpFaixa; RBtnAnalitico = ui->RBtnAnalitico;
    RBtnSintetico = ui->RBtnSintetico; PBar = ui->PBar; BtnPesquisar = ui->BtnPesquisar; BtnAbandonar = ui->BtnAbandonar;
    for (QLineEdit *ed : {MEdDtInicial, MEdDtFinal, MEdInicial, MEdFinal})
        reccampos::mascaraData(ed);
    caixaAlta(EdInicial);
    caixaAlta(EdFinal);
    defineBotaoAbandonar(BtnAbandonar);
    connect(BtnAbandonar, &QPushButton::clicked, this, &QDialog::reject);
    for (QLineEdit *ed : {MEdDtInicial, MEdDtFinal, MEdInicial, MEdFinal})
        regraSaida(ed, [ed] { return RemoveMascara(ed->text()).isEmpty() || ValidaData(ed->text(), true); });
    for (QLineEdit *ed : {EdInicial, EdFinal})
        regraSaida(ed, [this, ed] {
            const int op = RGrpTipo->currentIndex();
            return (op != 3 && op != 5) || ed->text().trimmed().isEmpty() || ValidaInteiro(ed->text(), true);
        });
    connect(RGrpTipo, &QComboBox::currentIndexChanged, this, [this] { RGrpTipoClick(); });
    connect(BtnPesquisar, &QPushButton::clicked, this, [this] {
        if (confereRegras())
            BtnPesquisarClick();
    });
    reccampos::carregaTipos(CBoxInicial, true);
    reccampos::carregaTipos(CBoxFinal, true);
    LimpaCampos();
}

TFRelRec::~TFRelRec()
{
    delete ui;
}

QRadioButton *TFRelRec::posicao(int i) const
{
    return findChild<QRadioButton *>(QStringLiteral("RBtnPos") + QString::number(i));
}

void TFRelRec::LimpaCampos()
{
    PBar->setValue(0);
    MEdDtInicial->clear();
    MEdDtFinal->clear();
    posicao(1)->setChecked(true);
    RGrpTipo->setCurrentIndex(0);
    RGrpTipoClick();
    RBtnSintetico->setChecked(true);
    MEdDtInicial->setFocus();
}

void TFRelRec::RGrpTipoClick()
{
    const int op = RGrpTipo->currentIndex();
    for (QLineEdit *ed : {EdInicial, EdFinal, MEdInicial, MEdFinal})
        ed->clear();
    CBoxInicial->setCurrentIndex(0);
    CBoxFinal->setCurrentIndex(0);
    GrpFaixa->setTitle(RGrpTipo->currentText());
    const bool tipo = op == 1, data = op == 2 || op == 7 || op == 8;
    for (QWidget *w : {static_cast<QWidget *>(EdInicial), static_cast<QWidget *>(EdFinal)})
        w->setVisible(!tipo && !data);
    for (QWidget *w : {static_cast<QWidget *>(CBoxInicial), static_cast<QWidget *>(CBoxFinal)})
        w->setVisible(tipo);
    for (QWidget *w : {static_cast<QWidget *>(MEdInicial), static_cast<QWidget *>(MEdFinal)})
        w->setVisible(data);
}

relrec::FiltroRec TFRelRec::filtro() const
{
    relrec::FiltroRec f;
    const int op = RGrpTipo->currentIndex();
    f.opcao = relrec::OpcaoRec(op);
    if (op == 1) {
        f.inicial = CBoxInicial->currentText();
        f.final_ = CBoxFinal->currentText();
    } else if (op == 2 || op == 7 || op == 8) {
        f.inicial = VazioSeMascara(MEdInicial->text());
        f.final_ = VazioSeMascara(MEdFinal->text());
    } else {
        f.inicial = EdInicial->text().trimmed();
        f.final_ = EdFinal->text().trimmed();
    }
    f.dtInicial = VazioSeMascara(MEdDtInicial->text());
    f.dtFinal = VazioSeMascara(MEdDtFinal->text());
    for (int i = 0; i < 4; ++i)
        if (posicao(i)->isChecked())
            f.posicao = relrec::PosicaoRec(i);
    return f;
}

void TFRelRec::BtnPesquisarClick()
{
    const relrec::FiltroRec f = filtro();
    const QString aviso = relrec::AvisoRec(f);
    if (!aviso.isEmpty()) {
        MsgCuidado(aviso);
        MEdDtInicial->setFocus();
        return;
    }
    db::DataSet *ds = FModuleDoc->IBDSRec;
    abreDataSet(ds, relrec::SelectRec(f));
    if (ds->isEmpty()) {
        MsgInformacao(QStringLiteral("Não foi encontrado registro com os dados solicitado.  Tente novamente."));
        MEdDtInicial->setFocus();
        return;
    }
    std::vector<relrec::LinhaRec> linhas;
    PBar->setMaximum(ds->recordCount());
    for (ds->first(); !ds->eof(); ds->next()) {
        linhas.push_back({ds->campo(QStringLiteral("BAIXA")).asString(), ds->campo(QStringLiteral("VALOR")).asFixo(),
                          ds->campo(QStringLiteral("VRCONTA")).asFixo(), ds->campo(QStringLiteral("VRLIQ")).asFixo(),
                          ds->campo(QStringLiteral("VRPGTO")).asFixo()});
        PBar->setValue(PBar->value() + 1);
    }
    ds->first();
    const relrec::TotaisRec t = relrec::TotalizaRec(linhas);
    const QStringList totais{textoTotal("Total por Conta ( Doc. Aberto ) : ", t.porConta),
                             textoTotal("Total em Aberto : ", t.aberto), textoTotal("Total Pgto. : ", t.pago),
                             textoTotal("Total Geral : ", t.geral)};
    if (RBtnAnalitico->isChecked()) {
        TFRRec r;
        r.Totais = totais;
        r.Preview(this);
    } else {
        TFRRec2 r;
        r.Totais = totais;
        r.Preview(this);
    }
    LimpaCampos();
}

TFRelRCh::TFRelRCh(QWidget *pai) : FormBase(pai), ui(new Ui::TFRelRCh)
{
    ui->setupUi(this);
    MEdInicial = ui->MEdInicial; MEdFinal = ui->MEdFinal; EdInicial = ui->EdInicial; EdFinal = ui->EdFinal;
    MEdNInicial = ui->MEdNInicial; MEdNFinal = ui->MEdNFinal; RGrpTipo = ui->RGrpTipo; GrpFaixa = ui->GrpFaixa;
    RBtnAnalitico = ui->RBtnAnalitico; RBtnSintetico = ui->RBtnSintetico; PBar = ui->PBar;
    BtnPesquisar = ui->BtnPesquisar; BtnAbandonar = ui->BtnAbandonar;
    reccampos::mascaraData(MEdInicial);
    reccampos::mascaraData(MEdFinal);
    caixaAlta(EdInicial);
    caixaAlta(EdFinal);
    defineBotaoAbandonar(BtnAbandonar);
    connect(BtnAbandonar, &QPushButton::clicked, this, &QDialog::reject);
    for (QLineEdit *ed : {MEdInicial, MEdFinal})
        regraSaida(ed, [ed] { return RemoveMascara(ed->text()).isEmpty() || ValidaData(ed->text(), true); });
    for (QLineEdit *ed : {MEdNInicial, MEdNFinal})
        regraSaida(ed, [this, ed] {
            if (RemoveMascara(ed->text()).isEmpty())
                return true;
            if (RGrpTipo->currentIndex() == 1) {
                ed->setText(financeiro::FormataCheque(ed->text()));
                return true;
            }
            return ValidaData(ed->text(), true);
        });
    for (QLineEdit *ed : {EdInicial, EdFinal})
        regraSaida(ed, [this, ed] {
            const int op = RGrpTipo->currentIndex();
            if ((op != 0 && op != 4 && op != 6) || ed->text().trimmed().isEmpty())
                return true;
            if (!ValidaInteiro(ed->text(), true))
                return false;
            if (op == 0)
                ed->setText(financeiro::FormataBanco(ed->text()));
            return true;
        });
    connect(RGrpTipo, &QComboBox::currentIndexChanged, this, [this] { RGrpTipoClick(); });
    connect(BtnPesquisar, &QPushButton::clicked, this, [this] {
        if (confereRegras())
            BtnPesquisarClick();
    });
    LimpaCampos();
}

TFRelRCh::~TFRelRCh()
{
    delete ui;
}

QRadioButton *TFRelRCh::posicao(int i) const
{
    return findChild<QRadioButton *>(QStringLiteral("RBtnPos") + QString::number(i));
}

void TFRelRCh::LimpaCampos()
{
    PBar->setValue(0);
    MEdInicial->clear();
    MEdFinal->clear();
    posicao(1)->setChecked(true);
    RGrpTipo->setCurrentIndex(1);
    RGrpTipoClick();
    RBtnSintetico->setChecked(true);
    MEdInicial->setFocus();
}

void TFRelRCh::RGrpTipoClick()
{
    const int op = RGrpTipo->currentIndex();
    for (QLineEdit *ed : {EdInicial, EdFinal, MEdNInicial, MEdNFinal})
        ed->clear();
    GrpFaixa->setTitle(RGrpTipo->currentText());
    const bool mascara = op == 1 || op == 3 || op == 10;
    for (QLineEdit *ed : {MEdNInicial, MEdNFinal}) {
        if (op == 1)
            reccampos::mascaraCheque(ed);
        else
            reccampos::mascaraData(ed);
        ed->setVisible(mascara);
    }
    EdInicial->setVisible(!mascara);
    EdFinal->setVisible(!mascara);
}

relrec::FiltroRCh TFRelRCh::filtro() const
{
    relrec::FiltroRCh f;
    const int op = RGrpTipo->currentIndex();
    f.opcao = relrec::OpcaoRCh(op);
    if (op == 1 || op == 3 || op == 10) {
        f.inicial = VazioSeMascara(MEdNInicial->text());
        f.final_ = VazioSeMascara(MEdNFinal->text());
    } else {
        f.inicial = EdInicial->text().trimmed();
        f.final_ = EdFinal->text().trimmed();
    }
    f.dtInicial = VazioSeMascara(MEdInicial->text());
    f.dtFinal = VazioSeMascara(MEdFinal->text());
    for (int i = 0; i < 5; ++i)
        if (posicao(i)->isChecked())
            f.posicao = relrec::PosicaoRCh(i);
    return f;
}

void TFRelRCh::BtnPesquisarClick()
{
    const relrec::FiltroRCh f = filtro();
    const QString aviso = relrec::AvisoRCh(f);
    if (!aviso.isEmpty()) {
        MsgCuidado(aviso);
        posicao(0)->setFocus();
        return;
    }
    db::DataSet *ds = FModuleDoc->IBDSRCh;
    abreDataSet(ds, relrec::SelectRCh(f));
    if (ds->isEmpty()) {
        MsgInformacao(QStringLiteral("Não foi encontrado registro com os dados solicitado.  Tente novamente."));
        MEdInicial->setFocus();
        return;
    }
    std::vector<relrec::LinhaRCh> linhas;
    PBar->setMaximum(ds->recordCount());
    for (ds->first(); !ds->eof(); ds->next()) {
        linhas.push_back({ds->campo(QStringLiteral("BAIXA")).asString(), ds->campo(QStringLiteral("DEVOL")).asString(),
                          ds->campo(QStringLiteral("REP")).asString(), ds->campo(QStringLiteral("VALOR")).asFixo()});
        PBar->setValue(PBar->value() + 1);
    }
    ds->first();
    const relrec::TotaisRCh t = relrec::TotalizaRCh(linhas);
    const QStringList totais{textoTotal("Total em Aberto : ", t.aberto), textoTotal("Total Pgto. : ", t.pago),
                             textoTotal("Total Geral : ", t.geral), textoTotal("Total Devolvido : ", t.devolvido),
                             textoTotal("Total Repassado : ", t.repassado)};
    if (RBtnAnalitico->isChecked()) {
        TFRRCh r;
        r.Totais = totais;
        r.Preview(this);
    } else {
        TFRRCh2 r;
        r.Totais = totais;
        r.Preview(this);
    }
    LimpaCampos();
}

} // namespace vx
