#pragma once
// What a rule did, for the form that called it to tell the user.
//
// Rules (the `*_regras` files) talk to no one: they return a ResultadoRegra and the form
// shows it.  Three outcomes:
//   - feito: the action was done (or the check passed), at times with a notice for the user
//     (the stock level after an entry);
//   - recusado: a business refusal, with the message the user reads (its kind: error or
//     warning) and, where the refusal is about one field, the name of the field to focus
//     (the control's object name, or a name of the rule's own that the form maps to its
//     fields with FormBase::nomeiaCampo); nothing was written;
//   - conflito: a row another station changed or deleted meanwhile; nothing was written,
//     and the message is the data modules' conflict text.
// A question the user must answer in the middle of a rule is asked by the form first and
// its answer handed to the rule (or the rule is given a callback): never asked here.
//
//     const ResultadoRegra r = confirmacao::GravaItemConfirmado(ic, comGrade, dia);
//     if (!MostraResultado(r)) {
//         Foca(r);   // the field the refusal names, in the form (FormBase::Foca)
//         return;
//     }

#include "core/mensagens.h"

#include <QList>
#include <QString>

#include <utility>

namespace vx {

class ResultadoRegra {
public:
    enum Tipo { Feito, Recusado, Conflito };

    ResultadoRegra() = default;
    // Done, with a notice shown after the action (information unless another kind is given).
    static ResultadoRegra feitoComAviso(const QString &aviso, TipoMsg tipoMsg = TipoMsg::Informacao);
    // A refusal with its message (an error unless another kind is given) and the field to focus.
    static ResultadoRegra recusa(const QString &mensagem, TipoMsg tipoMsg = TipoMsg::Erro, const QString &campo = QString());
    // A row changed by another station: the conflict message (the data modules' one unless
    // the unit of work named a more precise one).
    static ResultadoRegra conflito();
    static ResultadoRegra conflito(const QString &mensagem);

    // A message a routine the rule called had for the user, shown before this outcome's own
    // (a conversion factor missing, then the refusal of the item it belonged to).
    struct Previa {
        TipoMsg tipoMsg = TipoMsg::Erro;
        QString mensagem;
    };
    // This outcome with the messages of `anterior` (its earlier ones, then its own) shown
    // first.
    ResultadoRegra depoisDe(const ResultadoRegra &anterior) const;

    Tipo tipo = Feito;
    QString mensagem;
    TipoMsg tipoMsg = TipoMsg::Erro;
    QString campo;
    QList<Previa> previas;

    bool feito() const { return tipo == Feito; }
    explicit operator bool() const { return feito(); }
    friend bool operator==(const ResultadoRegra &r, Tipo t) { return r.tipo == t; }
    friend bool operator!=(const ResultadoRegra &r, Tipo t) { return r.tipo != t; }
};

// The outcome of a rule that also gives a value back (the number it took, what it
// counted): the value is meaningful when the outcome is done.
//
//     const ResultadoRegraCom<int> r = vendas::NovoNumeroPCP(...);
//     if (!MostraResultado(r))
//         return;
//     usa(r.valor);
template <class T>
class ResultadoRegraCom : public ResultadoRegra {
public:
    ResultadoRegraCom() = default;
    ResultadoRegraCom(const ResultadoRegra &r) : ResultadoRegra(r) {}
    ResultadoRegraCom(const ResultadoRegra &r, T v) : ResultadoRegra(r), valor(std::move(v)) {}
    // Done, with the value.
    static ResultadoRegraCom feitoCom(T v) { return ResultadoRegraCom(ResultadoRegra(), std::move(v)); }

    T valor{};
};

// Shows the outcome's message (a refusal's, a conflict's or a done action's notice) through
// the messages seam, after its earlier messages (previas) in their order; true when the
// outcome is done.
bool MostraResultado(const ResultadoRegra &r);

} // namespace vx
