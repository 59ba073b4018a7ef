#pragma once
// The payable report: the dialog TFRelPag ("Pagamento") selects the payables by due date,
// position and one range, adds the totals, and previews the analytic (TFRPag) or synthetic
// (TFRPag2) form, each payable followed by its partial payments (those of its number and
// its supplier).  Also the band helper the finance reports share.

#include "core/db/fixo.h"
#include "core/ui/formbase.h"
#include "reporting/base/TFRPadraoRel.h"

#include <QStringList>

#include <functional>

namespace Ui {
class TFRelPag;
}

class QComboBox;
class QGroupBox;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QRadioButton;

namespace vx {

namespace db {
class DataSet;
class FonteDados;
}

namespace financeiro::rel {

// Lays "caption value" pairs out in lines across a band.
class LinhasBanda {
public:
    LinhasBanda(vx::rel::Banda *banda, db::FonteDados *fonte);
    void par(const QString &id, const QString &caption, const QString &campo, double largura);
    void calculado(const QString &id, const QString &caption, std::function<QString()> calcula, double largura);
    void rotulo(const QString &id, const QString &caption);
    void linha();
    // The band's height after the last line (a rule below when pedido).
    void fecha(bool regua = true);

private:
    vx::rel::Banda *banda_;
    db::FonteDados *fonte_;
    double x_ = 0, y_ = 2;
};

// The range condition of the report dialogs: the common routine, without "where".
enum class Faixa { Texto = 2, Numero = 1, Data = 0 };
QString Condicao(const QString &campo, const QString &inicial, const QString &final_, Faixa tipo);

// A summary band with one caption per line; the captions are set before the preview.
vx::rel::Banda *SumarioTotais(vx::rel::Relatorio &r, const QStringList &nomes);

} // namespace financeiro::rel

namespace financeiro::relpag {

struct Filtro {
    QString dtVencInicial, dtVencFinal;
    int posicao = 1;   // Todos, Em aberto, Pagos, Dado por Conta
    int tipo = 0;      // Nº do Documento ... Data da Baixa
    QString inicial, final_;
};
// The conditions after "where Flag <> 3" and the order clause.
QStringList Sql(const Filtro &f);
extern const char *const MsgDataBaixa;

struct Totais {
    Fixo porConta, emAberto, pago;
    Fixo geral() const { return porConta + emAberto + pago; }
};
// The totals over the rows of the payable dataset.
Totais Soma(db::DataSet *pag);

} // namespace financeiro::relpag

class TFRPag : public rel::TFRPadraoRel {
    Q_OBJECT
public:
    explicit TFRPag(QObject *dono = nullptr, bool sintetico = false);
};

class TFRPag2 : public TFRPag {
    Q_OBJECT
public:
    explicit TFRPag2(QObject *dono = nullptr) : TFRPag(dono, true) {}
};

class TFRelPag : public FormBase {
    Q_OBJECT
public:
    explicit TFRelPag(QWidget *pai = nullptr);
    ~TFRelPag() override;

    void FormShow();
    void RGrpTipoClick();
    void BtnPesquisarClick();

    QLineEdit *MEdDtInicial, *MEdDtFinal, *EdInicial, *EdFinal, *MEdDocInicial, *MEdDocFinal;
    QComboBox *CBoxInicial, *CBoxFinal;
    QGroupBox *GrpBoxDoc;
    QList<QRadioButton *> RGrpPosition, RGrpTipo, RGrpDescr;
    QProgressBar *PrgBarRun;
    QPushButton *BtnPesquisar, *BtnAbandonar;

protected:
    void showEvent(QShowEvent *evento) override;

private:
    int tipo() const;
    Ui::TFRelPag *ui;
};

void RegistraRelatoriosPag();

} // namespace vx
