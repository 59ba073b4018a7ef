/*
 * Gives the shared state-file form what DIEF needs of its own: the reason for the declaration, the
 * setting that holds the folder, the number of progress steps and the generation itself. The
 * reason is checked by confereProprios; gera then copies it with the user's other choices into a
 * dief::Pedido, and dief::Gera does the work.
 */
#include "fiscal_files/dief.h"

#include "ui_TFDIEF.h"

#include "core/controle.h"
#include "core/mensagens.h"
#include "fiscal_files/dief_regras.h"

#include <QComboBox>

namespace vx {

TFDIEF::TFDIEF(QWidget *pai) : FormArquivoEstadual(pai), ui(new Ui::TFDIEF)
{
    ui->setupUi(this);
    CBoxMotivo = ui->CBoxMotivo;
    ligaCampos(ui);
}

TFDIEF::~TFDIEF()
{
    delete ui;
}

QString TFDIEF::colunaPasta() const
{
    return QStringLiteral("DIEFDest");
}

void TFDIEF::guardaPasta(const QString &pasta)
{
    Controle::GravaDiefDest(pasta);
}

void TFDIEF::mostraProprios()
{
    CBoxMotivo->setCurrentIndex(0);
}

bool TFDIEF::confereProprios()
{
    if (CBoxMotivo->currentText().trimmed().isEmpty()) {
        MsgErro(QStringLiteral("Tem que ser indicado o motivo da declaração das informações fiscais"));
        CBoxMotivo->setFocus();
        return false;
    }
    return true;
}

int TFDIEF::passos(const Escolha &e) const
{
    return dief::Passos(e.remessa, e.itens);
}

ResultadoRegraCom<FormArquivoEstadual::Escrito> TFDIEF::gera(const Escolha &e, const fixo::Progresso &progresso)
{
    dief::Pedido pedido;
    pedido.pasta = e.pasta;
    pedido.finalidade = e.finalidade;
    // The request takes just the first two characters of the chosen text, the width the reason has
    // in the EMP record.
    pedido.motivo = CBoxMotivo->currentText().left(2);
    pedido.remessa = e.remessa;
    pedido.mes = e.mes;
    pedido.itens = e.itens;
    const ResultadoRegraCom<dief::Gerado> r = dief::Gera(pedido, progresso);
    return ResultadoRegraCom<Escrito>(r, Escrito{r.valor.arquivo});
}

} // namespace vx
