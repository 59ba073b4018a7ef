/*
 * Joins the shared state-file form to the SISIF generation. The base class supplies the user's
 * choices; the overrides here name and store the folder setting, give the number of progress
 * steps, and copy the choices into a sisif::Pedido for sisif::Gera, whose result or refusal
 * returns as the form's Escrito.
 */
#include "fiscal_files/sisif.h"

#include "ui_TFSISIF.h"

#include "core/controle.h"

namespace vx {

TFSISIF::TFSISIF(QWidget *pai) : FormArquivoEstadual(pai), ui(new Ui::TFSISIF)
{
    ui->setupUi(this);
    ligaCampos(ui);
}

TFSISIF::~TFSISIF()
{
    delete ui;
}

QString TFSISIF::colunaPasta() const
{
    return QStringLiteral("SISIFDest");
}

void TFSISIF::guardaPasta(const QString &pasta)
{
    Controle::GravaSisifDest(pasta);
}

int TFSISIF::passos(const Escolha &e) const
{
    return sisif::Passos(e.remessa, e.itens);
}

ResultadoRegraCom<FormArquivoEstadual::Escrito> TFSISIF::gera(const Escolha &e, const fixo::Progresso &progresso)
{
    sisif::Pedido pedido;
    pedido.pasta = e.pasta;
    pedido.finalidade = e.finalidade;
    pedido.remessa = e.remessa;
    pedido.mes = e.mes;
    pedido.itens = e.itens;
    const ResultadoRegraCom<sisif::Gerado> r = sisif::Gera(pedido, progresso);
    return ResultadoRegraCom<Escrito>(r, Escrito{r.valor.arquivo});
}

} // namespace vx
