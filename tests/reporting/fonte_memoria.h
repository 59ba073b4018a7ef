/*
 * Feeds reports from rows held in memory, so a test decides exactly what is printed. One index
 * into the row list is the whole cursor: the walking calls move it, and the end test, the record
 * number and the field reads all depend on it. Making the source inactive hides the rows without
 * dropping them or moving the index.
 */
#pragma once
// Rows in memory for the report tests: a data source with named fields, optional display
// formats, and counters of how it was walked.

#include "core/db/fontedados.h"
#include "reporting/formato.h"

#include <QHash>
#include <QList>
#include <QStringList>
#include <QVariant>

namespace vx::teste {

class FonteMemoria : public db::FonteDados
{
public:
    FonteMemoria(const QString &nome, const QStringList &campos, const QList<QVariantList> &linhas = {})
        : nome_(nome), campos_(campos), linhas_(linhas)
    {
    }

    void adiciona(const QVariantList &linha) { linhas_ << linha; }
    // Rewinds the cursor with the new rows, but leaves the count of primeiro() calls running.
    void defineLinhas(const QList<QVariantList> &linhas) { linhas_ = linhas; atual_ = 0; }
    void defineAtiva(bool a) { ativa_ = a; }
    // Keyed in upper case, as textoCampo() looks it up, so formats ignore case just as indice()
    // does.
    void defineFormato(const QString &campo, const QString &formato) { formatos_[campo.toUpper()] = formato; }
    int primeiros() const { return primeiros_; }

    QString nomeFonte() const override { return nome_; }
    bool ativa() const override { return ativa_; }
    void primeiro() override { atual_ = 0; ++primeiros_; }
    void proximo() override { if (atual_ < linhas_.size()) ++atual_; }
    bool fimDados() const override { return !ativa_ || atual_ >= linhas_.size(); }
    int quantidade() const override { return ativa_ ? int(linhas_.size()) : 0; }
    int numeroRegistro() const override { return fimDados() ? 0 : atual_ + 1; }
    QStringList nomesCampos() const override { return campos_; }
    bool temCampo(const QString &nome) const override { return indice(nome) >= 0; }
    QVariant valorCampo(const QString &nome) const override
    {
        const int i = indice(nome);
        // An unknown field, a position past the last row and a row shorter than the field list all
        // give an invalid QVariant.
        if (i < 0 || fimDados() || i >= linhas_[atual_].size())
            return QVariant();
        return linhas_[atual_][i];
    }
    QString textoCampo(const QString &nome) const override
    {
        return rel::AplicaFormato(valorCampo(nome), formatos_.value(nome.toUpper()));
    }

private:
    int indice(const QString &nome) const
    {
        for (int i = 0; i < campos_.size(); ++i)
            if (campos_[i].compare(nome, Qt::CaseInsensitive) == 0)
                return i;
        return -1;
    }

    QString nome_;
    QStringList campos_;
    QList<QVariantList> linhas_;
    QHash<QString, QString> formatos_;
    int atual_ = 0;
    int primeiros_ = 0;
    bool ativa_ = true;
};

} // namespace vx::teste
