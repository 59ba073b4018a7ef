#include "finance/rec_relatorio_forms.h"

#include "ui_TFRelRCh.h"
#include "ui_TFRelRec.h"

#include "core/acesso/acesso.h"
#include "core/db/campo.h"
#include "core/db/dataset.h"
#include "core/db/transacao.h"
#include "core/mensagens.h"
#include "core/modulos/modulos.h"
#include "core/ui/respiro.h"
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

#include <algorithm>
#include <limits>
#include <memory>

namespace vx {

using namespace rel;

namespace {

const QString Moeda = QStringLiteral("###,###,##0.00");
constexpr double AlturaLinha = 13;

QFont fonteTitulo()
{
    return FonteRelatorio(QStringLiteral("Arial"), 7, true);
}

QFont fonteDado()
{
    return FonteRelatorio(QStringLiteral("Arial"), 7);
}

db::DataSet *doc(db::DataSet *TFModuleDoc::*membro)
{
    return FModuleDoc ? FModuleDoc->*membro : nullptr;
}

// Opens the receivable's payments on account for the sub-detail.
void abrePCs(const QString &codigo)
{
    db::ReabreCom(FModuleDoc->IBDSRecPC,
                  {QStringLiteral("select * from RecPC"), QStringLiteral("where Flag <> 3"),
                   QStringLiteral("and CodDoc = :Codigo"), QStringLiteral("order by Data desc")},
                  {{QStringLiteral("Codigo"), codigo}});
}

} // namespace

RelatorioColunas::RelatorioColunas(QObject *dono, const QString &nome, const QString &titulo, db::FonteDados *fonte,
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
        // A text longer than its column is cut to the column (the font's measures made
        // once: making them reads the font's glyphs).
        for (ElementoTexto *e : {static_cast<ElementoTexto *>(r), static_cast<ElementoTexto *>(f)}) {
            std::shared_ptr<const MedidaFonte> m = medidaFonte(e == r ? ft : fd);
            e->defineAoImprimir([w, m](ElementoTexto &, QString &texto) {
                while (!texto.isEmpty() && m->largura(texto) > w - 1)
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

// --- The receivables a block at a time ---------------------------------------------------

// The receivables a report prints.  Without keys it is the module's dataset IBDSRec as it
// stands, and the payments on account of each receivable are opened as its row prints.
// With the keys of the dialog's selection, in the report's order, it reads them a block at
// a time (one select of the block's codes) into a copy of IBDSRec, with the block's payments
// on account into a copy of IBDSRecPC in one select, so that a long selection is never held
// whole; the copies read in the transaction the keys were read in, so that the whole report
// is one snapshot (a receivable changed meanwhile prints as it was when its total was
// added up).
class FonteRec : public QObject, public db::FonteDados
{
public:
    // The keys of the selection (code, document date and due date) packed in one buffer.
    class Chaves
    {
    public:
        void acrescenta(const QString &codigo, const QDate &dtDoc, const QDate &dtVenc)
        {
            texto_ += codigo.toStdString();
            fim_.push_back(uint32_t(texto_.size()));
            dtDoc_.push_back(dia(dtDoc));
            dtVenc_.push_back(dia(dtVenc));
        }
        int size() const { return int(fim_.size()); }
        QString codigo(int i) const
        {
            const uint32_t de = i == 0 ? 0 : fim_[size_t(i) - 1];
            return QString::fromUtf8(texto_.data() + de, qsizetype(fim_[size_t(i)] - de));
        }
        QString chave(int i) const { return FonteRec::chave(codigo(i), dtDoc_[size_t(i)]); }
        // The due date (Nulo when there is none).
        qint64 vencimento(int i) const { return dtVenc_[size_t(i)]; }

        static constexpr qint64 Nulo = std::numeric_limits<qint64>::min();

    private:
        static qint64 dia(const QDate &d) { return d.isValid() ? d.toJulianDay() : Nulo; }
        std::string texto_;
        std::vector<uint32_t> fim_;
        std::vector<qint64> dtDoc_, dtVenc_;
    };

    // Receivables read together: a block is at least this many keys, made of whole due
    // dates, and is read by its range of due dates; the payments on account go by blocks of
    // this many codes, given to one select as parameters.
    static constexpr int Bloco = 500;

    FonteRec() : pcs_(this) {}

    // leitura: the active transaction the keys were read in; the source keeps it until it
    // goes (rolled back then).  filtro: the selection the keys came from (in its order).
    void usaChaves(Chaves c, std::unique_ptr<db::Transacao> leitura, const relrec::FiltroRec &filtro)
    {
        recLeitura_.reset();
        pcLeitura_.reset();
        leitura_ = std::move(leitura);
        recLeitura_ = ModuloDados::copiaParaLeitura(doc(&TFModuleDoc::IBDSRec), leitura_.get());
        if (db::DataSet *pc = doc(&TFModuleDoc::IBDSRecPC))
            pcLeitura_ = ModuloDados::copiaParaLeitura(pc, leitura_.get());
        chaves_ = std::move(c);
        temChaves_ = true;
        bloco_ = -1;
        blocoPC_ = -1;
        pos_ = 0;
        // A block's rows are those of the selection with the block's due dates, read through
        // the due-date index as one range.  A block never splits a due date, nor mixes
        // receivables without one with the others.
        sqlFaixa_ = {relrec::SelectRecVencimentos(filtro, false)};
        sqlSemVenc_ = {relrec::SelectRecVencimentos(filtro, true)};
        inicios_.clear();
        for (int i = 0, de = 0; i < chaves_.size(); ++i) {
            const qint64 v = chaves_.vencimento(i);
            const bool troca = i == 0 || v != chaves_.vencimento(i - 1);
            const bool nuloMuda = i > 0 && (v == Chaves::Nulo) != (chaves_.vencimento(i - 1) == Chaves::Nulo);
            if (i == 0 || (troca && (i - de >= Bloco || nuloMuda))) {
                inicios_.push_back(i);
                de = i;
            }
        }
    }
    // The source of the payments on account of the current receivable.
    db::FonteDados *pagamentos() { return &pcs_; }
    // Before a receivable's row prints: its payments on account.
    void antesDoDetalhe()
    {
        db::DataSet *r = rec();
        if (!r || !r->active())
            return;
        if (!temChaves_) {
            abrePCs(r->campo(QStringLiteral("CODIGO")).asString());
            return;
        }
        carregaPCs(std::min(pos_, chaves_.size() - 1) / Bloco);
        const auto it = pcsDe_.constFind(semBrancosFinais(r->campo(QStringLiteral("CODIGO")).asString()));
        if (it == pcsDe_.constEnd())
            pcs_.faixa(0, -1);
        else
            pcs_.faixa(it->first, it->second);
    }

    QString nomeFonte() const override { return rec() ? rec()->nomeFonte() : QString(); }
    bool ativa() const override { return temChaves_ ? rec() != nullptr : rec() && rec()->ativa(); }
    void primeiro() override
    {
        if (!temChaves_) {
            rec()->primeiro();
            return;
        }
        pos_ = 0;
        posiciona();
    }
    void proximo() override
    {
        if (!temChaves_) {
            rec()->proximo();
            return;
        }
        if (pos_ < chaves_.size()) {
            ++pos_;
            posiciona();
        }
    }
    bool fimDados() const override { return temChaves_ ? pos_ >= chaves_.size() : rec()->fimDados(); }
    int quantidade() const override { return temChaves_ ? chaves_.size() : rec()->quantidade(); }
    int numeroRegistro() const override
    {
        if (!temChaves_)
            return rec()->numeroRegistro();
        return pos_ < chaves_.size() ? pos_ + 1 : 0;
    }
    QStringList nomesCampos() const override { return rec()->nomesCampos(); }
    bool temCampo(const QString &nome) const override { return rec() && rec()->temCampo(nome); }
    QVariant valorCampo(const QString &nome) const override { return rec()->valorCampo(nome); }
    QString textoCampo(const QString &nome) const override { return rec()->textoCampo(nome); }

private:
    // The payments on account of one receivable: a range of IBDSRecPC's rows (all of them
    // without keys).
    class Pagamentos : public db::FonteDados
    {
    public:
        explicit Pagamentos(FonteRec *dono) : dono_(dono) {}
        void faixa(int primeira, int ultima)
        {
            primeira_ = primeira;
            ultima_ = ultima;
            atual_ = primeira;
        }
        QString nomeFonte() const override { return pc() ? pc()->nomeFonte() : QString(); }
        bool ativa() const override { return pc() && pc()->ativa(); }
        void primeiro() override
        {
            if (!dono_->temChaves_) {
                pc()->primeiro();
                return;
            }
            atual_ = primeira_;
            if (atual_ <= ultima_)
                pc()->setRecNo(atual_);
        }
        void proximo() override
        {
            if (!dono_->temChaves_) {
                pc()->proximo();
                return;
            }
            if (atual_ <= ultima_ && ++atual_ <= ultima_)
                pc()->setRecNo(atual_);
        }
        bool fimDados() const override { return dono_->temChaves_ ? atual_ > ultima_ : pc()->fimDados(); }
        int quantidade() const override { return dono_->temChaves_ ? ultima_ - primeira_ + 1 : pc()->quantidade(); }
        int numeroRegistro() const override
        {
            if (!dono_->temChaves_)
                return pc()->numeroRegistro();
            return atual_ <= ultima_ ? atual_ - primeira_ + 1 : 0;
        }
        QStringList nomesCampos() const override { return pc()->nomesCampos(); }
        bool temCampo(const QString &nome) const override { return pc() && pc()->temCampo(nome); }
        QVariant valorCampo(const QString &nome) const override { return pc()->valorCampo(nome); }
        QString textoCampo(const QString &nome) const override { return pc()->textoCampo(nome); }

    private:
        db::DataSet *pc() const { return dono_->pc(); }
        FonteRec *dono_;
        int primeira_ = 0, ultima_ = -1, atual_ = 0;   // 1-based row numbers
    };

    db::DataSet *rec() const { return temChaves_ ? recLeitura_.get() : doc(&TFModuleDoc::IBDSRec); }
    db::DataSet *pc() const { return temChaves_ ? pcLeitura_.get() : doc(&TFModuleDoc::IBDSRecPC); }

    // Codes compare in the database with trailing blanks ignored.
    static QString semBrancosFinais(const QString &t)
    {
        qsizetype n = t.size();
        while (n > 0 && t[n - 1] == QLatin1Char(' '))
            --n;
        return t.left(n);
    }
    static QString chave(const QString &codigo, qint64 dtDoc)
    {
        return codigo + QChar(0x1f) + QString::number(dtDoc);
    }
    static QString chaveDe(db::DataSet *ds)
    {
        const QDate d = ds->campo(QStringLiteral("DTDOC")).asDate();
        return chave(ds->campo(QStringLiteral("CODIGO")).asString(),
                     d.isValid() ? d.toJulianDay() : std::numeric_limits<qint64>::min());
    }

    // "select ... where ... in (:C0, ..., :C499)", the same text for every block.
    static QStringList sqlBloco(const QString &inicio, const QString &coluna, const QString &fim)
    {
        QStringList marcas;
        for (int i = 0; i < Bloco; ++i)
            marcas << QStringLiteral(":C%1").arg(i);
        QStringList sql{inicio, QStringLiteral("and ") + coluna + QStringLiteral(" in (") + marcas.join(QStringLiteral(", ")) + QLatin1Char(')')};
        if (!fim.isEmpty())
            sql << fim;
        return sql;
    }

    // Reads block b of the keys (by its due dates): its receivables into IBDSRec, and
    // where each key's row is.
    void carregaBloco(int b)
    {
        if (b == bloco_)
            return;
        const int de = inicios_[size_t(b)];
        const int ate = size_t(b) + 1 < inicios_.size() ? inicios_[size_t(b) + 1] : chaves_.size();
        db::DataSet *r = rec();
        if (chaves_.vencimento(de) == Chaves::Nulo) {
            db::ReabreCom(r, sqlSemVenc_, {});
        } else {
            db::ReabreCom(r, sqlFaixa_,
                          {{QStringLiteral("VENCINI"), QDate::fromJulianDay(chaves_.vencimento(de))},
                           {QStringLiteral("VENCFIM"), QDate::fromJulianDay(chaves_.vencimento(ate - 1))}});
        }
        linhaDe_.clear();
        int n = 0;
        for (r->first(); !r->eof(); r->next())
            linhaDe_.insert(chaveDe(r), ++n);
        bloco_ = b;
    }
    // Reads the payments on account of block b of Bloco keys into IBDSRecPC, and where each
    // code's rows are.
    void carregaPCs(int b)
    {
        db::DataSet *pc = this->pc();
        if (b == blocoPC_ || !pc)
            return;
        QVariantMap params;
        const int de = b * Bloco, ate = std::min(chaves_.size(), de + Bloco);
        for (int i = 0; i < Bloco; ++i)
            params.insert(QStringLiteral("C%1").arg(i), chaves_.codigo(std::min(de + i, ate - 1)));
        pcsDe_.clear();
        static const QStringList sqlPC = sqlBloco(QStringLiteral("select * from RecPC where Flag <> 3"), QStringLiteral("CodDoc"),
                                                  QStringLiteral("order by CodDoc, Data desc"));
        db::ReabreCom(pc, sqlPC, params);
        int k = 0;
        for (pc->first(); !pc->eof(); pc->next()) {
            ++k;
            auto &f = pcsDe_[semBrancosFinais(pc->campo(QStringLiteral("CODDOC")).asString())];
            if (f.first == 0)
                f.first = k;
            f.second = k;
        }
        blocoPC_ = b;
    }
    // IBDSRec on the row of key pos_; a key whose row is gone (removed since the
    // selection was read) is passed over.
    void posiciona()
    {
        for (; pos_ < chaves_.size(); ++pos_) {
            carregaBloco(int(std::upper_bound(inicios_.begin(), inicios_.end(), pos_) - inicios_.begin()) - 1);
            const auto it = linhaDe_.constFind(chaves_.chave(pos_));
            if (it != linhaDe_.constEnd()) {
                rec()->setRecNo(it.value());
                return;
            }
        }
    }

    Chaves chaves_;
    bool temChaves_ = false;
    // With keys: the report's reading transaction and the datasets read in it (gone before
    // it).
    std::unique_ptr<db::Transacao> leitura_;
    std::unique_ptr<db::DataSet> recLeitura_, pcLeitura_;
    int pos_ = 0;
    int bloco_ = -1, blocoPC_ = -1;
    std::vector<int> inicios_;                      // the first key of each block
    QStringList sqlFaixa_, sqlSemVenc_;
    QHash<QString, int> linhaDe_;                   // key -> row of IBDSRec in the block
    QHash<QString, std::pair<int, int>> pcsDe_;     // code -> first and last row of IBDSRecPC
    Pagamentos pcs_;
};

namespace {

// The payments on account printed beneath each receivable.
void subDetalhePCs(RelatorioColunas &r, Banda *detalhe, FonteRec *fonte)
{
    db::FonteDados *pc = fonte->pagamentos();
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
        detalhe->defineAntesImprimir([fonte](Banda &, bool &) {
            if (FModuleDoc)
                fonte->antesDoDetalhe();
        });
}

} // namespace

RelatorioRec::RelatorioRec(QObject *dono, const QString &nome, FonteRec *fonte, const std::vector<Coluna> &colunas,
                           bool paisagem)
    : RelatorioColunas(dono, nome, QStringLiteral("Recebimentos"), fonte, colunas, 4, paisagem), Fonte(fonte)
{
    fonte->setParent(this);
    subDetalhePCs(*this, detalhe_, fonte);
}

TFRRec::TFRRec(QObject *dono)
    : RelatorioRec(dono, QStringLiteral("FRRec"), new FonteRec,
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
                   true)
{
}

TFRRec2::TFRRec2(QObject *dono)
    : RelatorioRec(dono, QStringLiteral("FRRec2"), new FonteRec,
                   {{"Nº do Doc.", "CODIGO", 1.2, false}, {"Tipo", "TIPO", 1, false},
                    {"Dt. Doc.", "DTDOC", 0.8, false},    {"Cód.", "CODCLIENTE", 0.5, false},
                    {"Cliente", "CLIENTE", 2.2, false},   {"Dt. Venc.", "DTVENC", 0.8, false},
                    {"Valor Doc.", "VALOR", 1, true},     {"Dt. Pgto.", "DTPGTO", 0.8, false},
                    {"Vr. Pago", "VRPGTO", 1, true},      {"Total dado p/Conta", "VRCONTA", 1.2, true},
                    {"Vr. Bruto Restante", "VrRestCalc", 1.2, true}, {"Baixa", "BAIXA", 0.5, false},
                    {"Valor Liq.", "VRLIQ", 1, true}},
                   false)
{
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

void RegistraRelatoriosRecebimento()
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
        reccampos::MascaraData(ed);
    CaixaAlta(EdInicial);
    CaixaAlta(EdFinal);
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
    reccampos::CarregaTipos(CBoxInicial, true);
    reccampos::CarregaTipos(CBoxFinal, true);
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
    // The selection is read once for its keys and totals, not kept: the report reads its
    // receivables a block at a time, in the same transaction (one snapshot).
    FonteRec::Chaves chaves;
    relrec::TotaisRec t;
    Respiro respira(QEventLoop::ExcludeUserInputEvents);
    PBar->setMaximum(0);
    auto leitura = std::make_unique<db::Transacao>(FModuleDoc->conexao());
    leitura->inicia();
    FModuleDoc->conexao()->percorre(*leitura, relrec::SelectChavesRec(f), {}, [&](const QVariantList &l) {
        chaves.acrescenta(l.value(0).toString(), l.value(1).toDate(), l.value(7).toDate());
        relrec::SomaRec(t, {l.value(2).toString(), FixoDe(l.value(3)), FixoDe(l.value(4)),
                            FixoDe(l.value(5)), FixoDe(l.value(6))});
        respira();
        return true;
    });
    relrec::FechaTotaisRec(t);
    if (chaves.size() == 0) {
        PBar->setMaximum(100);
        MsgInformacao(QStringLiteral("Não foi encontrado registro com os dados solicitado.  Tente novamente."));
        MEdDtInicial->setFocus();
        return;
    }
    PBar->setMaximum(chaves.size());
    PBar->setValue(chaves.size());
    const QStringList totais{textoTotal("Total por Conta ( Doc. Aberto ) : ", t.porConta),
                             textoTotal("Total em Aberto : ", t.aberto), textoTotal("Total Pgto. : ", t.pago),
                             textoTotal("Total Geral : ", t.geral)};
    std::unique_ptr<RelatorioRec> r;
    if (RBtnAnalitico->isChecked())
        r = std::make_unique<TFRRec>();
    else
        r = std::make_unique<TFRRec2>();
    r->Fonte->usaChaves(std::move(chaves), std::move(leitura), f);
    r->Totais = totais;
    r->Preview(this);
    r.reset();
    LimpaCampos();
}

TFRelRCh::TFRelRCh(QWidget *pai) : FormBase(pai), ui(new Ui::TFRelRCh)
{
    ui->setupUi(this);
    MEdInicial = ui->MEdInicial; MEdFinal = ui->MEdFinal; EdInicial = ui->EdInicial; EdFinal = ui->EdFinal;
    MEdNInicial = ui->MEdNInicial; MEdNFinal = ui->MEdNFinal; RGrpTipo = ui->RGrpTipo; GrpFaixa = ui->GrpFaixa;
    RBtnAnalitico = ui->RBtnAnalitico; RBtnSintetico = ui->RBtnSintetico; PBar = ui->PBar;
    BtnPesquisar = ui->BtnPesquisar; BtnAbandonar = ui->BtnAbandonar;
    reccampos::MascaraData(MEdInicial);
    reccampos::MascaraData(MEdFinal);
    CaixaAlta(EdInicial);
    CaixaAlta(EdFinal);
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
            reccampos::MascaraCheque(ed);
        else
            reccampos::MascaraData(ed);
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
