#pragma once
// The per-client kilogram conversions: the weight of a square metre (TFClM2toKg,
// "Metro quadrado >>> Quilograma", CLM2TOKG: area and weight) or of a unit (TFClUntoKg,
// "Unidade >>> Quilograma", CLUNTOKG: weight) of a product and type for a client, used by
// orders taken in "MpK" or "UpK".  A conversion saved with a zero value is deleted after a
// confirmation; a new one needs every value.

#include "core/ui/formbase.h"
#include "core/usecundaria_dados.h"

class QCheckBox;
class QGroupBox;
class QLineEdit;
class QPushButton;

namespace Ui {
class TFClM2toKg;
class TFClUntoKg;
}

namespace vx::db {
class DataSet;
}

namespace vx {

class ConversaoKg : public FormBase {
    Q_OBJECT
public:
    QCheckBox *ChBoxCliente = nullptr;
    QLineEdit *EdCodCliente = nullptr;
    QLineEdit *EdCliente = nullptr;
    QLineEdit *EdCodProd = nullptr;
    QLineEdit *EdProd = nullptr;
    QLineEdit *EdCodTipo = nullptr;
    QLineEdit *EdTipo = nullptr;
    QGroupBox *GBoxDados = nullptr;
    QLineEdit *NEdArea = nullptr;   // nullptr in the unit form
    QLineEdit *NEdPeso = nullptr;
    QPushButton *BtnGravar = nullptr;
    QPushButton *BtnAband = nullptr;

    // Handlers.
    void FormShow();
    bool ChBoxClienteExit();
    bool EdCodClienteExit();
    bool EdCodProdExit();
    bool GBoxDadosEnter();
    bool NEdExit(QLineEdit *campo);
    void BtnGravarClick();

protected:
    struct Config {
        db::DataSet *dataSet;
        QString tabela;           // "ClM2toKg"
        QString perguntaExclusao;
        QString faltaValor;
    };
    explicit ConversaoKg(QWidget *pai = nullptr);
    void configura(const Config &c);
    void showEvent(QShowEvent *e) override;

private:
    QList<QLineEdit *> valores() const;
    void abreConversao();

    Config config_{};
    LinhaCarregada carregada_;   // the conversion as shown
};

class TFClM2toKg : public ConversaoKg {
    Q_OBJECT
public:
    explicit TFClM2toKg(QWidget *pai = nullptr);
    ~TFClM2toKg() override;

private:
    Ui::TFClM2toKg *ui;
};

class TFClUntoKg : public ConversaoKg {
    Q_OBJECT
public:
    explicit TFClUntoKg(QWidget *pai = nullptr);
    ~TFClUntoKg() override;

private:
    Ui::TFClUntoKg *ui;
};

} // namespace vx
