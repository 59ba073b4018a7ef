#pragma once
// TFArqPRNLPT ("Arquivo PRNLPT"): copies one text layout between the PRNLPT table of any
// database file and the transfer file PRNLPT.INI, in either direction, through a
// connection of its own to the database file the user picks.

#include "core/ui/formbase.h"

#include <memory>

namespace Ui {
class TFArqPRNLPT;
}

namespace vx {

namespace db {
class Conexao;
}

class TFArqPRNLPT : public FormBase
{
    Q_OBJECT
public:
    explicit TFArqPRNLPT(QWidget *pai = nullptr);
    ~TFArqPRNLPT() override;

    Ui::TFArqPRNLPT *ui;
    // The form's own connection.
    std::unique_ptr<db::Conexao> IBDbArqPRNLPT;

    // The folders shown (the file lists follow them).
    void definePastaINI(const QString &pasta);
    void definePastaGDB(const QString &pasta);
    QString pastaINI() const;
    QString pastaGDB() const;
    // Selects a file of a list by name; false when the list has no such file.
    bool escolheArquivoINI(const QString &nome);
    bool escolheArquivoGDB(const QString &nome);

public slots:
    void FormShow();
    void BtnCopiarClick();

protected:
    void showEvent(QShowEvent *evento) override;

private:
    void atualizaLista(bool ini);
    void focaTransf();
};

} // namespace vx
