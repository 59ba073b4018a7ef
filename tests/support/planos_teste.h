#pragma once
// The plans of the statements a test makes the program run: while a ColetorPlanos lives,
// every statement the data layer runs is noted with the engine's plan, and those that
// read a table growing with the history whole (a full scan of orders, receivables, fiscal
// documents ...) are kept with where in the program they were prepared.
//
// A statement read by a report or a state file (a whole period on purpose) is not counted:
// those run under a report's or a state file's code (by their source files, see
// deRelatorio in planos_teste.cpp); nor one the test itself runs (no frame of the program).

#include <QString>
#include <QStringList>

#include <map>
#include <vector>

namespace vx::teste {

class ColetorPlanos {
public:
    ColetorPlanos();
    ~ColetorPlanos();
    ColetorPlanos(const ColetorPlanos &) = delete;
    ColetorPlanos &operator=(const ColetorPlanos &) = delete;

    // The tables that grow with the history, in upper case.
    static const QStringList &TabelasQueCrescem();
    // The tables of `plano` (the engine's explained plan) read whole ("Full Scan"), upper
    // case, in the order the plan names them.
    static QStringList TabelasLidasInteiras(const QString &plano);

    struct Leitura {
        QString sql;
        QString plano;
        QStringList tabelas;    // the growing tables it reads whole
        QString teste;          // the test that prepared it first
        QStringList origem;     // the program's functions that prepared it (file:line), innermost first
    };
    // The statements that read a growing table whole outside reports and state files, each
    // once (by its text); their origin found now (addr2line over the frames kept).
    std::vector<Leitura> leiturasInteiras() const;
    // Distinct statements seen.
    int comandosVistos() const { return int(vistos_.size()); }

private:
    void observa(const QString &sql, const QString &plano);

    struct Nota {
        QString plano;
        QStringList tabelas;
        QString teste;
        std::vector<std::vector<void *>> pilhas;   // a few of the places that prepared it
    };
    std::map<QString, Nota> vistos_;
};

} // namespace vx::teste
