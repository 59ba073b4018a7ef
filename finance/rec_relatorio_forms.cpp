#include "finance/rec_relatorio_forms.h"

#include "ui_TFRelRCh.h"
#include "ui_TFRelRec.h"

#include "core/acesso/acesso.h"
#include "core/db/campo.h"
#include "core/db/dataset.h"
#include "core/db/transacao.h"
#include "core/mensagens.h"
#include "core/relogio.h"
#include "core/modulos/calculos.h"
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
#include <deque>
#include <functional>
#include <limits>
#include <memory>
#include <optional>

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
        // A text longer than its column is cut to the column.
        r->defineCortaAte(w - 1);
        f->defineCortaAte(w - 1);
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

// The receivables a report prints.  Without a selection it is the module's dataset IBDSRec
// as it stands, and the payments on account of each receivable are opened as its row
// prints.  Given the dialog's selection, it reads it a block at a time into a copy of
// IBDSRec, in the report's order: first those without a due date (when the selection has
// them), then ranges of whole due dates of about a block each, read through the due-date
// index; each receivable comes with its payments on account beside it, in the same
// statement (a run of rows per receivable that has any).  A long selection is never held
// whole and is read once: the totals of the summary are added up from the rows as they
// print.  The copy reads in the transaction the dialog started, so that the whole report
// is one snapshot.
class FonteRec : public QObject, public db::FonteDados
{
public:
    // About this many receivables are read together (a block never splits a due date).
    static constexpr int Bloco = 500;

    FonteRec() : pcs_(this) {}

    // leitura: the active transaction to read in; the source keeps it until it goes (rolled
    // back then).  filtro: the selection to print.
    void usaSelecao(std::unique_ptr<db::Transacao> leitura, const relrec::FiltroRec &filtro)
    {
        recLeitura_.reset();
        leitura_ = std::move(leitura);
        recLeitura_ = ModuloDados::copiaParaLeitura(doc(&TFModuleDoc::IBDSRec), leitura_.get());
        // The copy is this source's own and the reports' columns never show SDtVenc: its
        // rows are worked out without that date's text.
        calculaDocumento_ = recLeitura_ && recLeitura_->onCalcFields;
        if (calculaDocumento_)
            recLeitura_->onCalcFields = [](db::DataSet &d) { calculos::CalculaDocumento(d, true, false); };
        if (db::DataSet *pc = doc(&TFModuleDoc::IBDSRecPC))
            nomePCs_ = pc->nomeFonte();
        emBlocos_ = true;
        faixa_ = relrec::FaixaVencimentosRec(filtro);
        ordenaBloco_ = relrec::OrdemBlocoNoPrograma(filtro);
        sqlFaixa_ = {relrec::SelectRecPCsVencimentos(filtro, false)};
        sqlSemVenc_ = {relrec::SelectRecPCsVencimentos(filtro, true)};
        sqlProximo_ = relrec::SelectProximoVencimentoRec(filtro);
        bloco_ = -1;
        fim_ = true;
    }
    // Called when the last row has been passed, with the totals of the rows passed.
    std::function<void(const relrec::TotaisRec &)> aoTerminar;

    // The source of the payments on account of the current receivable.
    db::FonteDados *pagamentos() { return &pcs_; }
    // Before a receivable's row prints: its payments on account.
    void antesDoDetalhe()
    {
        db::DataSet *r = rec();
        if (!r || !r->active())
            return;
        if (!emBlocos_) {
            abrePCs(r->campo(QStringLiteral("CODIGO")).asString());
            return;
        }
        if (fim_)
            return;
        if (temPCs_)
            pcs_.faixa(linha_, fimGrupo_);
        else
            pcs_.faixa(0, -1);
    }

    QString nomeFonte() const override { return rec() ? rec()->nomeFonte() : QString(); }
    bool ativa() const override { return emBlocos_ ? rec() != nullptr : rec() && rec()->ativa(); }
    void primeiro() override
    {
        if (!emBlocos_) {
            rec()->primeiro();
            return;
        }
        totais_ = {};
        numero_ = 0;
        fim_ = false;
        // The first block is read again only when another one has been read since.
        if (bloco_ != 0) {
            bloco_ = -1;
            fase_ = faixa_.semVencimento ? Fase::SemVencimento : Fase::Datas;
            saltar_ = true;
            passo_ = 1;
            proximaData_ = faixa_.de.isValid() ? faixa_.de : QDate(1, 1, 1);
            if (!leBloco())
                return termina();
        }
        linha_ = 1;
        chega();
    }
    void proximo() override
    {
        if (!emBlocos_) {
            rec()->proximo();
            return;
        }
        if (fim_)
            return;
        linha_ = fimGrupo_;
        if (++linha_ > linhas_) {
            if (!leBloco())
                return termina();
            linha_ = 1;
        }
        chega();
    }
    bool fimDados() const override { return emBlocos_ ? fim_ : rec()->fimDados(); }
    // With a selection, the rows passed so far (the total is known only at the end).
    int quantidade() const override { return emBlocos_ ? numero_ : rec()->quantidade(); }
    int numeroRegistro() const override
    {
        if (!emBlocos_)
            return rec()->numeroRegistro();
        return fim_ ? 0 : numero_;
    }
    QStringList nomesCampos() const override { return rec()->nomesCampos(); }
    bool temCampo(const QString &nome) const override { return rec() && rec()->temCampo(nome); }
    QVariant valorCampo(const QString &nome) const override { return rec()->valorCampo(nome); }
    QString textoCampo(const QString &nome) const override { return rec()->textoCampo(nome); }
    quint64 geracaoCampos() const override { return rec() ? rec()->geracaoCampos() : 0; }
    int posicaoCampo(const QString &nome) const override { return rec()->posicaoCampo(nome); }
    QVariant valorNaPosicao(int p) const override { return rec()->valorNaPosicao(p); }
    QString textoNaPosicao(int p) const override { return rec()->textoNaPosicao(p); }
    void textoNaPosicaoEm(int p, QString &t) const override
    {
        if (p == posAtraso_ && p >= 0 && emBlocos_ && !fim_)
            return textoAtraso(t);
        rec()->textoNaPosicaoEm(p, t);
    }
    int fixoNaPosicao(int p, qint64 &bruto) const override
    {
        if (p == posResto_ && p >= 0 && emBlocos_ && !fim_) {
            if (!resto_)
                return 0;
            bruto = resto_->bruto();
            return 1;
        }
        return rec()->fixoNaPosicao(p, bruto);
    }

private:
    // The payments on account of one receivable.  Without a selection, IBDSRecPC as it
    // stands; with one, the receivable's run of rows in the block (where each row holds a
    // payment in the PC_ columns), the latest payment first, read by the payment's own
    // field names.
    class Pagamentos : public db::FonteDados
    {
    public:
        explicit Pagamentos(FonteRec *dono) : dono_(dono) {}
        void faixa(int primeira, int ultima)
        {
            ordem_.clear();
            for (int n = primeira; n <= ultima; ++n)
                ordem_.push_back(n);
            if (ordem_.size() > 1) {
                // The latest first, those without a date last; the same date in the order read.
                db::DataSet *r = dono_->rec();
                const int data = dono_->iPcData_;
                std::vector<std::pair<int, QDate>> datas;
                for (const int n : ordem_)
                    datas.emplace_back(n, r->valorEm(dono_->registro(n) - 1, data).toDate());
                std::stable_sort(datas.begin(), datas.end(), [](const auto &a, const auto &b) {
                    if (!a.second.isValid() || !b.second.isValid())
                        return a.second.isValid() && !b.second.isValid();
                    return a.second > b.second;
                });
                for (size_t i = 0; i < datas.size(); ++i)
                    ordem_[i] = datas[i].first;
            }
            atual_ = 0;
        }
        QString nomeFonte() const override
        {
            if (dono_->emBlocos_)
                return dono_->nomePCs_;
            return pc() ? pc()->nomeFonte() : QString();
        }
        bool ativa() const override
        {
            if (dono_->emBlocos_)
                return dono_->rec() != nullptr;
            return pc() && pc()->ativa();
        }
        void primeiro() override
        {
            if (!dono_->emBlocos_) {
                pc()->primeiro();
                return;
            }
            atual_ = 0;
            vai();
        }
        void proximo() override
        {
            if (!dono_->emBlocos_) {
                pc()->proximo();
                return;
            }
            if (atual_ < ordem_.size()) {
                ++atual_;
                vai();
            }
        }
        bool fimDados() const override { return dono_->emBlocos_ ? atual_ >= ordem_.size() : pc()->fimDados(); }
        int quantidade() const override { return dono_->emBlocos_ ? int(ordem_.size()) : pc()->quantidade(); }
        int numeroRegistro() const override
        {
            if (!dono_->emBlocos_)
                return pc()->numeroRegistro();
            return atual_ < ordem_.size() ? int(atual_) + 1 : 0;
        }
        QStringList nomesCampos() const override
        {
            if (!dono_->emBlocos_)
                return pc()->nomesCampos();
            QStringList r;
            for (const char *n : NomesPC)
                r << QLatin1String(n);
            return r;
        }
        bool temCampo(const QString &nome) const override
        {
            if (dono_->emBlocos_)
                return dono_->rec() && dono_->rec()->temCampo(nomeNoBloco(nome));
            return pc() && pc()->temCampo(nome);
        }
        QVariant valorCampo(const QString &nome) const override
        {
            return dono_->emBlocos_ ? dono_->rec()->valorCampo(nomeNoBloco(nome)) : pc()->valorCampo(nome);
        }
        QString textoCampo(const QString &nome) const override
        {
            return dono_->emBlocos_ ? dono_->rec()->textoCampo(nomeNoBloco(nome)) : pc()->textoCampo(nome);
        }
        quint64 geracaoCampos() const override
        {
            if (dono_->emBlocos_)
                return dono_->rec() ? dono_->rec()->geracaoCampos() : 0;
            return pc() ? pc()->geracaoCampos() : 0;
        }
        int posicaoCampo(const QString &nome) const override
        {
            return dono_->emBlocos_ ? dono_->rec()->posicaoCampo(nomeNoBloco(nome)) : pc()->posicaoCampo(nome);
        }
        QVariant valorNaPosicao(int p) const override
        {
            return dono_->emBlocos_ ? dono_->rec()->valorNaPosicao(p) : pc()->valorNaPosicao(p);
        }
        QString textoNaPosicao(int p) const override
        {
            return dono_->emBlocos_ ? dono_->rec()->textoNaPosicao(p) : pc()->textoNaPosicao(p);
        }
        void textoNaPosicaoEm(int p, QString &t) const override
        {
            if (dono_->emBlocos_)
                dono_->rec()->textoNaPosicaoEm(p, t);
            else
                pc()->textoNaPosicaoEm(p, t);
        }
        int fixoNaPosicao(int p, qint64 &bruto) const override
        {
            return dono_->emBlocos_ ? dono_->rec()->fixoNaPosicao(p, bruto) : pc()->fixoNaPosicao(p, bruto);
        }

    private:
        // The payment's fields read in the block (the others are not in it).
        static constexpr const char *NomesPC[] = {"CODDOC", "DATA", "VALOR", "FORMAPGTO"};
        static QString nomeNoBloco(const QString &nome)
        {
            for (const char *n : NomesPC)
                if (nome.compare(QLatin1String(n), Qt::CaseInsensitive) == 0)
                    return QStringLiteral("PC_") + QLatin1String(n);
            return QStringLiteral("PC_") + nome;
        }
        void vai()
        {
            if (atual_ < ordem_.size())
                dono_->rec()->setRecNo(dono_->registro(ordem_[atual_]));
        }
        db::DataSet *pc() const { return dono_->pc(); }
        FonteRec *dono_;
        std::vector<int> ordem_;   // the rows of the block (1-based), in the order they print
        size_t atual_ = 0;
    };

    enum class Fase { SemVencimento, Datas, Fim };

    db::DataSet *rec() const { return emBlocos_ ? recLeitura_.get() : doc(&TFModuleDoc::IBDSRec); }
    db::DataSet *pc() const { return doc(&TFModuleDoc::IBDSRecPC); }

    // The last due date a block may reach.
    QDate ultimaData() const { return faixa_.ate.isValid() ? faixa_.ate : QDate(9999, 12, 31); }

    // Reads the next block that has rows into IBDSRec; false when there is none.  The due
    // dates go by ranges of passo_ days, the range made wider or narrower by the rows the
    // last one held; after an empty range (and at the start) the next due date the
    // selection has is looked up through the index, so that gaps cost one look-up.
    bool leBloco()
    {
        db::DataSet *r = rec();
        for (;;) {
            if (fase_ == Fase::Fim)
                return false;
            if (fase_ == Fase::SemVencimento) {
                fase_ = Fase::Datas;
                db::ReabreCom(r, sqlSemVenc_, {});
            } else {
                const QDate fimFaixa = ultimaData();
                if (!proximaData_.isValid() || proximaData_ > fimFaixa) {
                    fase_ = Fase::Fim;
                    return false;
                }
                if (saltar_) {
                    saltar_ = false;
                    const auto d = FModuleDoc->conexao()->linhas(*leitura_, sqlProximo_, {proximaData_, fimFaixa});
                    if (d.empty() || !d.front().value(0).toDate().isValid()) {
                        fase_ = Fase::Fim;
                        return false;
                    }
                    proximaData_ = d.front().value(0).toDate();
                }
                const QDate de = proximaData_;
                const QDate ate = fimFaixa.toJulianDay() - de.toJulianDay() < passo_ ? fimFaixa : de.addDays(passo_ - 1);
                db::ReabreCom(r, sqlFaixa_, {{QStringLiteral("VENCINI"), de}, {QStringLiteral("VENCFIM"), ate}});
                proximaData_ = ate < fimFaixa ? ate.addDays(1) : QDate();
                const int n = r->recordCount();
                if (n == 0) {
                    saltar_ = true;
                } else {
                    const qint64 novo = qint64(passo_) * Bloco / n;
                    passo_ = int(std::clamp<qint64>(novo, std::max(1, passo_ / 4), std::min<qint64>(qint64(passo_) * 4, 1 << 22)));
                }
            }
            ++bloco_;
            linhas_ = r->recordCount();
            iChave_ = r->indiceCampo(QStringLiteral("REC_CHAVE"));
            iPcCod_ = r->indiceCampo(QStringLiteral("PC_CODDOC"));
            iPcData_ = r->indiceCampo(QStringLiteral("PC_DATA"));
            ordenaLinhas();
            cBaixa_ = &r->campo(QStringLiteral("BAIXA"));
            // BAIXA read by its position when its shown text is its value: the text of the
            // row before is kept, so that a row with the same one makes no string.
            posBaixa_ = cBaixa_->tipo() == db::TipoCampo::Texto && cBaixa_->displayFormat().isEmpty()
                            ? r->posicaoCampo(QStringLiteral("BAIXA"))
                            : -1;
            cValor_ = &r->campo(QStringLiteral("VALOR"));
            cVrConta_ = &r->campo(QStringLiteral("VRCONTA"));
            cVrLiq_ = &r->campo(QStringLiteral("VRLIQ"));
            cVrPgto_ = &r->campo(QStringLiteral("VRPGTO"));
            // The calculated fields the reports print, worked out here from what the totals
            // read (the dataset's own calculation would unpack and pack each row again).
            cDtVenc_ = r->procuraCampo(QStringLiteral("DTVENC"));
            const auto calculado = [this, r](const QString &nome) {
                const db::Campo *c = r->procuraCampo(nome);
                return calculaDocumento_ && cDtVenc_ && c && c->calculado() ? r->posicaoCampo(nome) : -1;
            };
            posAtraso_ = calculado(QStringLiteral("ATRASO"));
            posResto_ = calculado(QStringLiteral("VRRESTCALC"));
            if (posAtraso_ >= 0) {
                tipoAtraso_ = r->campo(posAtraso_).tipo();
                formatoAtraso_ = r->campo(posAtraso_).displayFormat();
                atrasoFeito_ = false;
            }
            if (linhas_ > 0)
                return true;
        }
    }
    // The block's rows in the report's order, when the statement left it to the program.
    void ordenaLinhas()
    {
        porOrdem_.clear();
        db::DataSet *r = rec();
        if (!ordenaBloco_ || linhas_ < 2)
            return;
        const int iDia = r->indiceCampo(QStringLiteral("DTVENC")), iCodigo = r->indiceCampo(QStringLiteral("CODIGO"));
        std::vector<relrec::ChaveBlocoRec> chaves(static_cast<size_t>(linhas_));
        std::deque<QByteArray> lidos;   // the values that had to be made
        const auto bytes = [r, &lidos](int linha, int campo) -> std::optional<QByteArrayView> {
            const char *p = nullptr;
            size_t k = 0;
            const int lido = r->bytesEm(linha, campo, p, k);
            if (lido > 0)
                return QByteArrayView(p, qsizetype(k));
            if (lido == 0)
                return std::nullopt;
            const QVariant v = r->valorEm(linha, campo);
            if (v.isNull())
                return std::nullopt;
            lidos.push_back(v.metaType().id() == QMetaType::QByteArray ? v.toByteArray() : v.toString().toUtf8());
            return QByteArrayView(lidos.back());
        };
        for (int i = 0; i < linhas_; ++i) {
            relrec::ChaveBlocoRec &c = chaves[size_t(i)];
            qint64 dia = 0;
            const int lido = r->inteiroEm(i, iDia, dia);
            if (lido > 0) {
                c.dia = dia;
            } else if (lido < 0) {
                if (const QVariant v = r->valorEm(i, iDia); !v.isNull())
                    c.dia = v.toDate().toJulianDay();
            }
            c.codigo = bytes(i, iCodigo);
        }
        porOrdem_ = relrec::OrdemBlocoRec(chaves);
    }
    // Whether the block's row i (0-based) holds a payment on account.
    bool temPagamento(int i) const
    {
        const char *p = nullptr;
        size_t k = 0;
        const int lido = rec()->bytesEm(i, iPcCod_, p, k);
        return lido < 0 ? !rec()->valorEm(i, iPcCod_).isNull() : lido > 0;
    }
    // Whether the block's rows i and j (0-based) are of one receivable (the same row key).
    bool mesmoRecebivel(int i, int j) const
    {
        db::DataSet *r = rec();
        const char *a = nullptr, *b = nullptr;
        size_t na = 0, nb = 0;
        const int la = r->bytesEm(i, iChave_, a, na);
        const int lb = r->bytesEm(j, iChave_, b, nb);
        if (la < 0 || lb < 0)
            return r->valorEm(i, iChave_) == r->valorEm(j, iChave_);
        return la == lb && QByteArrayView(a, qsizetype(na)) == QByteArrayView(b, qsizetype(nb));
    }
    // The block's row (1-based) that prints at place n (1-based).
    int registro(int n) const { return porOrdem_.empty() ? n : porOrdem_[size_t(n - 1)] + 1; }
    // On row linha_ of the block, the first of its receivable's run: counted and added to
    // the totals.  The run goes on while the rows have a payment and the receivable's key.
    void chega()
    {
        db::DataSet *r = rec();
        r->setRecNo(registro(linha_));
        fimGrupo_ = linha_;
        const int primeira = registro(linha_) - 1;
        temPCs_ = temPagamento(primeira);
        if (temPCs_)
            while (fimGrupo_ < linhas_ && temPagamento(registro(fimGrupo_ + 1) - 1)
                   && mesmoRecebivel(registro(fimGrupo_ + 1) - 1, primeira))
                ++fimGrupo_;
        ++numero_;
        if (posBaixa_ >= 0)
            r->textoNaPosicaoEm(posBaixa_, baixa_);
        else
            baixa_ = cBaixa_->asString();
        const relrec::LinhaRec l{baixa_, cValor_->asFixo(), cVrConta_->asFixo(), cVrLiq_->asFixo(), cVrPgto_->asFixo()};
        relrec::SomaRec(totais_, l);
        if (posAtraso_ >= 0 || posResto_ >= 0) {
            // As calculos::CalculaDocumento works them out for a receivable.
            const bool pago = baixa_ == QLatin1String("Sim");
            atraso_ = calculos::AtrasoDocumento(pago, cDtVenc_->asDate(), HojeLocal());
            resto_ = calculos::RestanteDocumento(pago, true, l.valor, l.vrConta);
        }
    }
    // Atraso's text as the dataset shows it, made again only when the days change (a run of
    // receivables due on the same day shares it).
    void textoAtraso(QString &t) const
    {
        if (!atrasoFeito_ || atraso_ != ultimoAtraso_) {
            textoAtraso_ = db::TextoExibido(atraso_ ? QVariant(*atraso_) : db::NuloDe(tipoAtraso_), tipoAtraso_, formatoAtraso_);
            ultimoAtraso_ = atraso_;
            atrasoFeito_ = true;
        }
        t = textoAtraso_;
    }

    void termina()
    {
        fim_ = true;
        relrec::FechaTotaisRec(totais_);
        if (aoTerminar)
            aoTerminar(totais_);
    }

    bool emBlocos_ = false;
    // With a selection: the report's reading transaction and the datasets read in it (gone
    // before it).
    std::unique_ptr<db::Transacao> leitura_;
    std::unique_ptr<db::DataSet> recLeitura_;
    QString nomePCs_;
    relrec::FaixaVencRec faixa_;
    QStringList sqlFaixa_, sqlSemVenc_;
    QString sqlProximo_;
    Fase fase_ = Fase::Fim;
    QDate proximaData_;          // the first due date of the next range (invalid: none left)
    bool saltar_ = true;         // look the next due date up before the next range
    int passo_ = 1;              // days per range
    int bloco_ = -1;             // blocks read since the first (0: the first is in IBDSRec)
    int linha_ = 0, linhas_ = 0; // the current place in the block (1-based) and its rows
    bool ordenaBloco_ = false;   // the statement leaves the block's order to the program
    std::vector<int> porOrdem_;  // the block's rows (0-based) in the report's order (empty: as read)
    int fimGrupo_ = 0;           // the last row of the current receivable's run
    bool temPCs_ = false;        // the run holds payments
    int iChave_ = -1, iPcCod_ = -1, iPcData_ = -1;   // fields of the block
    // The fields the totals read, found again with every block.
    db::Campo *cBaixa_ = nullptr, *cValor_ = nullptr, *cVrConta_ = nullptr, *cVrLiq_ = nullptr, *cVrPgto_ = nullptr;
    int posBaixa_ = -1;          // BAIXA's position, when read by it
    // The calculated fields read by position (-1: read from the dataset) and their values
    // for the current receivable.
    bool calculaDocumento_ = false;   // the copy works its calculated fields out as a receivable's
    db::Campo *cDtVenc_ = nullptr;
    int posAtraso_ = -1, posResto_ = -1;
    db::TipoCampo tipoAtraso_ = db::TipoCampo::Inteiro;
    QString formatoAtraso_;
    std::optional<int> atraso_;
    std::optional<Fixo> resto_;
    mutable std::optional<int> ultimoAtraso_;
    mutable QString textoAtraso_;
    mutable bool atrasoFeito_ = false;
    QString baixa_;              // BAIXA of the row counted last
    int numero_ = 0;             // rows passed
    bool fim_ = true;
    relrec::TotaisRec totais_;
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
    RegistraRelatorio<TFRRec>(QStringLiteral("TFRRec"));
    RegistraRelatorio<TFRRec2>(QStringLiteral("TFRRec2"));
    RegistraRelatorio<TFRRCh>(QStringLiteral("TFRRCh"));
    RegistraRelatorio<TFRRCh2>(QStringLiteral("TFRRCh2"));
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
    // The report reads the selection once, a block at a time, in one transaction (one
    // snapshot), and adds up the summary's totals from the rows it prints; the first block
    // is read here, to tell an empty selection.
    Respiro respira(QEventLoop::ExcludeUserInputEvents);
    PBar->setMaximum(0);
    respira();
    auto leitura = std::make_unique<db::Transacao>(FModuleDoc->conexao());
    leitura->inicia();
    std::unique_ptr<RelatorioRec> r;
    if (RBtnAnalitico->isChecked())
        r = std::make_unique<TFRRec>();
    else
        r = std::make_unique<TFRRec2>();
    r->Fonte->usaSelecao(std::move(leitura), f);
    RelatorioRec *rel = r.get();
    r->Fonte->aoTerminar = [rel](const relrec::TotaisRec &t) {
        rel->Totais = QStringList{textoTotal("Total por Conta ( Doc. Aberto ) : ", t.porConta),
                                  textoTotal("Total em Aberto : ", t.aberto), textoTotal("Total Pgto. : ", t.pago),
                                  textoTotal("Total Geral : ", t.geral)};
    };
    r->Fonte->primeiro();
    if (r->Fonte->fimDados()) {
        r.reset();
        PBar->setMaximum(100);
        MsgInformacao(QStringLiteral("Não foi encontrado registro com os dados solicitado.  Tente novamente."));
        MEdDtInicial->setFocus();
        return;
    }
    PBar->setMaximum(1);
    PBar->setValue(1);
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
