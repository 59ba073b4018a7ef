#include "sales/cor_composta_regras.h"

#include "core/db/conexao.h"
#include "core/modulos/tfmodule.h"

#include <functional>

namespace vx::vendas {

namespace {

const Fixo Unidade(1);
const Fixo Cem(100);

// What the spreading rule looks at: the entries in their order, whether an entry is
// eligible now, and how much it holds now (a subtraction never takes more than that).
struct Espalha {
    int entradas = 0;
    std::function<bool(int)> elegivel;
    std::function<Fixo &(int)> valor;
};

// Moves R whole units (R > 0) to (soma) or from (!soma) the eligible entries, c counting
// them at the start.  Within a pass the k-th eligible entry reached takes R / c rounded
// (k odd, half to the even unit) or truncated (k even), at least one unit; a portion
// larger than what is left ends the rule.  A subtraction takes at most what the entry
// holds, so no entry goes below zero, and a pass that moves nothing ends the rule, so it
// always ends.  Returns what was moved.
Fixo espalha(Fixo R, int c, bool soma, const Espalha &e)
{
    Fixo resta = R;
    const Fixo media = (R / c).arredonda(4, Arredondamento::Par);
    while (resta > Fixo()) {
        int k = 0;
        bool moveu = false;
        for (int i = 0; i < e.entradas && resta > Fixo(); ++i) {
            if (!e.elegivel(i))
                continue;
            ++k;
            Fixo parte = (k % 2 == 1) ? media.arredonda(0, Arredondamento::Par) : media.trunca(0);
            if (parte <= Fixo())
                parte = Unidade;
            if (parte > resta)
                return R - resta;
            Fixo &v = e.valor(i);
            if (!soma && parte > v)
                parte = v;
            if (parte <= Fixo())
                continue;
            v = soma ? v + parte : v - parte;
            resta -= parte;
            moveu = true;
        }
        if (!moveu)
            break;
    }
    return R - resta;
}

Fixo somaSlot(const std::vector<LinhaComponente> &linhas, int n)
{
    Fixo s;
    for (const LinhaComponente &l : linhas)
        s += l.pqt[n];
    return s;
}

// Brings slot n to the ordered quantity: whole units by the spreading rule over the lines
// allowed there (with soPositivos, only those holding some), looked at again until nothing
// more moves; a fraction below one unit goes to (or comes from) the first such lines.
void ajustaSlot(std::vector<LinhaComponente> &linhas, int n, Fixo pedido, bool soPositivos)
{
    const int nl = int(linhas.size());
    for (;;) {
        const Fixo soma = somaSlot(linhas, n);
        const bool falta = soma < pedido;
        const Fixo dif = falta ? pedido - soma : soma - pedido;
        if (dif <= Fixo())
            return;
        auto elegivel = [&](int i) { return linhas[i].usaTam[n] && (!soPositivos || linhas[i].pqt[n] > Fixo()); };
        int c = 0;
        for (int i = 0; i < nl; ++i)
            if (elegivel(i))
                ++c;
        if (c == 0)
            return;
        const Fixo inteiro = dif.trunca(0);
        Fixo movido;
        if (inteiro > Fixo())
            movido = espalha(inteiro, c, falta, {nl, elegivel, [&](int i) -> Fixo & { return linhas[i].pqt[n]; }});
        if (movido > Fixo())
            continue;
        // Less than one unit to place (or nothing could move by whole units): put it on
        // the first eligible lines, a subtraction never taking more than a line holds.
        Fixo resta = dif - inteiro > Fixo() ? dif - inteiro : dif;
        for (int i = 0; i < nl && resta > Fixo(); ++i) {
            if (!elegivel(i))
                continue;
            Fixo &v = linhas[i].pqt[n];
            const Fixo parte = (!falta && resta > v) ? v : resta;
            v = falta ? v + parte : v - parte;
            resta -= parte;
        }
        if (resta == dif)
            return;
    }
}

} // namespace

bool EhCorComposta(const QString &codCor)
{
    return codCor.trimmed().startsWith(QLatin1Char('E'));
}

std::vector<LinhaComponente> DivideCorComposta(const QtSlots &pedido, const std::vector<ComponenteCor> &componentes)
{
    std::vector<LinhaComponente> linhas;
    bool restrito = false;
    for (const ComponenteCor &comp : componentes) {
        if (comp.percentual.ehZero())
            continue;
        LinhaComponente *l = nullptr;
        for (LinhaComponente &x : linhas)
            if (x.codCor == comp.codCor)
                l = &x;
        if (!l) {
            linhas.push_back(LinhaComponente{});
            l = &linhas.back();
            l->codCor = comp.codCor;
            l->cor = comp.cor;
        }
        for (int n = 0; n < SlotsCor; ++n) {
            const Fixo parte = (pedido[n] * comp.percentual / Cem).arredonda(0, Arredondamento::Par);
            l->oqt[n] += parte;
            l->pqt[n] += parte;
            l->usaTam[n] = true;
            if (!comp.permitido[n]) {
                l->pqt[n] = Fixo();
                l->usaTam[n] = false;
                restrito = true;
            }
        }
    }
    const int nl = int(linhas.size());

    // Filling each slot up to its ordered quantity.
    for (int n = 0; n < SlotsCor; ++n)
        if (somaSlot(linhas, n) < pedido[n])
            ajustaSlot(linhas, n, pedido[n], false);

    if (restrito) {
        // What a component lost to slots it may not take goes to its own allowed slots.
        for (LinhaComponente &l : linhas) {
            int c = 0;
            Fixo R;
            for (int n = 0; n < SlotsCor; ++n) {
                if (l.usaTam[n] && !l.oqt[n].ehZero())
                    ++c;
                R += l.oqt[n] - l.pqt[n];
            }
            R = R.trunca(0);
            if (R > Fixo() && c > 0)
                espalha(R, c, true,
                        {SlotsCor, [&](int n) { return l.usaTam[n] && l.pqt[n] > Fixo(); },
                         [&](int n) -> Fixo & { return l.pqt[n]; }});
        }
        // And what a slot lost overall goes to the lines allowed there.
        for (int n = 0; n < SlotsCor; ++n) {
            int c = 0;
            Fixo R;
            for (const LinhaComponente &l : linhas) {
                if (l.usaTam[n] && !l.oqt[n].ehZero())
                    ++c;
                R += l.oqt[n] - l.pqt[n];
            }
            R = R.trunca(0);
            if (R > Fixo() && c > 0)
                espalha(R, c, true,
                        {nl, [&](int i) { return linhas[i].usaTam[n] && linhas[i].pqt[n] > Fixo(); },
                         [&](int i) -> Fixo & { return linhas[i].pqt[n]; }});
        }
    }

    // Trimming the excess of each slot, then filling again what is still short.
    for (int n = 0; n < SlotsCor; ++n)
        if (somaSlot(linhas, n) > pedido[n])
            ajustaSlot(linhas, n, pedido[n], true);
    for (int n = 0; n < SlotsCor; ++n)
        if (somaSlot(linhas, n) < pedido[n]) {
            ajustaSlot(linhas, n, pedido[n], true);
            // A slot whose allowed lines all hold nothing yet still takes its units.
            if (somaSlot(linhas, n) < pedido[n])
                ajustaSlot(linhas, n, pedido[n], false);
        }
    return linhas;
}

QString MsgCorCompostaNaoLocalizada(const QString &codCor, const QString &grade)
{
    return QStringLiteral("Não localizada a cor composta ") + codCor.trimmed() + QStringLiteral(" com a grade ")
           + grade.trimmed() + QStringLiteral("\r\rGeração do lote cancelada");
}

std::optional<std::vector<ComponenteCor>> LeCorComposta(const QString &codCor, const QString &grade, db::Conexao *conexao)
{
    db::Conexao &c = conexao ? *conexao : *FModule->conexao();
    const auto cab = c.linhas(QStringLiteral("select ID from CorGrade where Flag <> 3 and Codigo = cast(? as varchar(3)) "
                                             "and Grade = cast(? as varchar(6))"),
                              {codCor.trimmed(), grade.trimmed()});
    if (cab.empty())
        return std::nullopt;
    const QVariant id = cab.front().at(0);
    std::vector<ComponenteCor> comps;
    const auto linhas = c.linhas(QStringLiteral("select CodCor, Cor, Quant from CorGradeCor where Flag <> 3 and CodGrade = ? "
                                                "order by Cor, CodCor"),
                                 {id});
    for (const QVariantList &r : linhas) {
        ComponenteCor comp;
        comp.codCor = r.at(0).toString().trimmed();
        comp.cor = r.at(1).toString().trimmed();
        comp.percentual = r.at(2).isNull() ? Fixo() : r.at(2).value<Fixo>();
        QStringList tams;
        for (int n = 1; n <= SlotsCor; ++n)
            tams << QStringLiteral("Tam%1").arg(n);
        const auto rest = c.linhas(QStringLiteral("select ") + tams.join(QStringLiteral(", "))
                                       + QStringLiteral(" from CorGradeCorTam where Flag <> 3 and CodGrade = ? "
                                                        "and CodCor = cast(? as varchar(3))"),
                                   {id, comp.codCor});
        if (!rest.empty())
            for (int n = 0; n < SlotsCor; ++n)
                comp.permitido[n] = !rest.front().at(n).toString().trimmed().isEmpty();
        comps.push_back(comp);
    }
    return comps;
}

} // namespace vx::vendas
