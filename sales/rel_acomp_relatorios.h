#pragma once
// The sales follow-up reports: one line per client, salesperson or product variant
// (TFRPAAcomp1: "Sintético", "Giro no Estoque", "Faturamento", the last two with each
// line's share and the running share), or per client or salesperson the product variants
// they bought (TFRPAAcomp2, "Analítico").  Both print the lines of CalculaAcomp
// (rel_acomp_regras.h) straight from the result (the data source CDSRelPAAcomp walks its
// lines), in the kind's order.

#include "core/db/fixo.h"
#include "reporting/base/TFRPadraoRel.h"
#include "sales/rel_acomp_regras.h"

#include <QDate>

#include <functional>

namespace vx::db {
class FonteDados;
}

namespace vx::vendas {

// The live items of the live orders of a period (empty dates are open), of a range of
// names of the subject (the final name followed by "zzz"), of one colour and one type when
// given, in order of order number.
std::vector<ItemAcomp> LeItensAcomp(AssuntoAcomp assunto, const QString &inicial, const QString &final_,
                                    const QDate &dtInicial, const QDate &dtFinal, const QString &codCor,
                                    const QString &codTipo);
// The same items handed to `comItem` one by one as they are read, each with the group its
// order is sorted in (for AcumuladorAcomp); the number of items.
int PercorreItensAcomp(AssuntoAcomp assunto, const QString &inicial, const QString &final_, const QDate &dtInicial,
                       const QDate &dtFinal, const QString &codCor, const QString &codTipo,
                       const std::function<void(const ItemAcomp &, const QString &grupo)> &comItem);

// The same items as the engine finds them (no sort), each order's items together, each
// item handed with its place in the report's order (for AcumuladorAcomp); the number of
// items.  Only what the lines of the kind (`tipo`) show or compare is read: the other
// subject's code and name come empty, and so do the product and unit where only a client
// or a salesperson is summed ("Sintético").
int PercorreItensAcompSemOrdem(AssuntoAcomp assunto, TipoAcomp tipo, const QString &inicial, const QString &final_,
                               const QDate &dtInicial, const QDate &dtFinal, const QString &codCor, const QString &codTipo,
                               const std::function<void(const ItemAcomp &, const PosicaoAcomp &)> &comItem);

class RelAcomp : public rel::TFRPadraoRel {
    Q_OBJECT
public:
    bool MostraCorTipo = false;
    AssuntoAcomp Assunto = AssuntoAcomp::Produto;
    rel::Rotulo *QRLblPeriodo = nullptr;
    void defineResultado(const Acompanhamento &r);
    void defineResultado(Acompanhamento &&r);
    // The lines as the report walks them: fields Codigo (the client's or salesperson's code)
    // and Linha (the line's index in the result).
    db::FonteDados *CDSRelPAAcomp() const;

protected:
    RelAcomp(QObject *dono, const QString &nome);
    const LinhaAcomp &linha() const;
    QString codigo() const;
    QString nome() const;
    QString palavra() const;       // "Cliente", "Funcionário" or "Produto"
    QString captionNome() const;   // "Cliente", "Funcionário(a)" or "Produto"
    Acompanhamento res_;
    class FonteLinhas;
    FonteLinhas *tabela_ = nullptr;
};

class TFRPAAcomp1 : public RelAcomp {
    Q_OBJECT
public:
    explicit TFRPAAcomp1(QObject *dono = nullptr);

protected:
    void antesImprimir(bool &imprime) override;

private:
    int linhas_ = 0, qtPed_ = 0;
    Fixo quant_, vrBruto_, vrLiq_;
};

class TFRPAAcomp2 : public RelAcomp {
    Q_OBJECT
public:
    explicit TFRPAAcomp2(QObject *dono = nullptr);

protected:
    void antesImprimir(bool &imprime) override;

private:
    int grupos_ = 0, linhas_ = 0, linhasGrupo_ = 0;
    int qtPed_[2] = {0, 0};        // group, total
    Fixo quant_[2], vrBruto_[2], vrLiq_[2];
};

void RegistraRelatoriosAcomp();

} // namespace vx::vendas
