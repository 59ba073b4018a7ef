#pragma once
// The rows of a select on a table widget, read a page at a time: opening shows the first
// rows at once; the next ones are read as the grid is scrolled to its end, as its current
// line reaches the last row read, or as far as a search needs to go.  Opening costs the
// rows shown, not the history behind them.  The select runs in a read-only transaction of
// the list's own, which ends when the list is opened again or goes.
//
//     ListaGradual lista(FModule->conexao(), ui->DBGrdPed, [this](db::DataSet &ds) { return celulas(ds); });
//     lista.abre(sql);
//     const int i = lista.procura([&](int linha) { return codigos_[linha] == cod; });

#include <QObject>
#include <QPointer>
#include <QStringList>
#include <QVariantMap>

#include <functional>
#include <memory>

class QTableWidget;

namespace vx::db {
class Conexao;
class DataSet;
class Transacao;
}

namespace vx {

class ListaGradual : public QObject {
    Q_OBJECT
public:
    // The cells of one line, from the dataset on its row (called once per row, in order).
    using Celulas = std::function<QStringList(db::DataSet &)>;

    ListaGradual(db::Conexao *conexao, QTableWidget *grade, Celulas celulas, QObject *pai = nullptr);
    ~ListaGradual() override;

    // Runs the select and shows its first rows (the grid's lines before are dropped).
    void abre(const QStringList &sql, const QVariantMap &parametros = {});
    // Lines shown.
    int linhas() const { return linhas_; }
    // Reads and shows the next rows; false when the select had no more.
    bool leMais();
    // The first line, from 0, for which achou holds, reading on while none of the lines
    // read does; -1 when no line does.
    int procura(const std::function<bool(int linha)> &achou);

    static constexpr int LinhasPorLeitura = 100;

private:
    void acrescenta();
    void rolou();

    QPointer<QTableWidget> grade_;
    Celulas celulas_;
    std::unique_ptr<db::Transacao> transacao_;
    db::DataSet *dataSet_ = nullptr;
    int linhas_ = 0;
};

} // namespace vx
