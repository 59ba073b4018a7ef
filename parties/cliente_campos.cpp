/*
 * Runs the queries behind the client forms' lookups and composes the messages they show about a
 * client. The lookups close a dataset shared through the data modules, give it new SQL and
 * parameters, and reopen it; the caller then reads the row found from that same dataset. Some of
 * them fall back on a modal list when the code finds nothing, and the caller reads a chosen row
 * just as it would one matched by code. Because the datasets are shared, a later lookup on the
 * same one replaces the row, so whatever is still needed has to be copied first.
 */
#include "parties/cliente_campos.h"

#include "core/db/campo.h"
#include "core/db/dataset.h"
#include "core/loc/formloc.h"
#include "core/modulos/modulos.h"
#include "core/ui/modal.h"
#include "core/usecundaria.h"
#include "parties/funcloc.h"
#include "parties/loc/tfclloc.h"

#include <QLineEdit>

namespace vx::cliente {

namespace {

const QString CR = QStringLiteral("\r");

// A function-local static is built on the first call, so a list can be installed even while other
// units' statics are still being initialised.
std::function<FormLoc *()> &fonteListaTabela()
{
    static std::function<FormLoc *()> f;
    return f;
}

QString texto(db::DataSet &ds, const char *coluna)
{
    return ds.campo(QString::fromLatin1(coluna)).asString();
}

} // namespace

QString SimNao(bool sim)
{
    return sim ? QStringLiteral("Sim") : QStringLiteral("Não");
}

QStringList EstadosCivis()
{
    return {QStringLiteral("Solteiro(a)"), Casado, QStringLiteral("Desquitado(a)"), QStringLiteral("Viuvo(a)")};
}

QStringList TiposCliente()
{
    db::DataSet *ds = FModulePA->IBDSClTipo;
    ds->close();
    // Flag 3 marks a deleted row. In SQL a null Flag does not satisfy the test either, so such
    // rows are left out as well.
    ds->setSql(QStringList{QStringLiteral("select * from ClTipo"), QStringLiteral("where Flag <> 3"),
                           QStringLiteral("order by Tipo")});
    ds->open();
    QStringList tipos;
    for (ds->first(); !ds->eof(); ds->next())
        tipos << ds->campo(QStringLiteral("TIPO")).asString();
    // The loop ends past the last row; this puts the shared dataset back on a real one.
    ds->first();
    return tipos;
}

bool AbreDuplicado(bool pj, const QString &numero)
{
    if (VazioSeMascara(numero).isEmpty())
        return false;
    db::DataSet *ds = FModulePA->IBDSCliente;
    ds->close();
    ds->setSql(QStringList{QStringLiteral("select * from Cliente"), QStringLiteral("where Flag <> 3"),
                           pj ? QStringLiteral("and CNPJ = :NUMERO") : QStringLiteral("and CPF = :NUMERO"),
                           QStringLiteral("and PJ = :PJ")});
    ds->setParametro(QStringLiteral("NUMERO"), numero);
    ds->setParametro(QStringLiteral("PJ"), TextoPJ(pj));
    ds->open();
    return !ds->isEmpty();
}

// Reads the row while ds is still on it, so it belongs right after AbreDuplicado, before anything
// reopens the dataset.
QString MsgDuplicado(bool pj, db::DataSet &ds)
{
    QStringList linhas;
    linhas << QStringLiteral("Código : ") + texto(ds, "CODIGO");
    if (pj) {
        linhas << QStringLiteral("Razão Social : ") + texto(ds, "NOME");
        linhas << QStringLiteral("Nome Fantasia : ") + texto(ds, "FANT");
    } else {
        linhas << QStringLiteral("Nome : ") + texto(ds, "NOME");
    }
    linhas << QStringLiteral("Cidade : ") + texto(ds, "CIDADE") + QStringLiteral(" - ") + texto(ds, "UF");
    // The doubled break leaves a blank line between the other client's data and the refusal.
    return linhas.join(CR) + CR + CR
           + (pj ? QStringLiteral("CNPJ já cadastrado. Nova inclusão negada")
                 : QStringLiteral("CPF já cadastrado. Nova inclusão negada"));
}

// Blanks are trimmed only for the test; the name itself is not changed, so a caller saves it as
// typed.
ResultadoRegra ConfereNome(const QString &nome, const QString &rotulo)
{
    if (!nome.trimmed().isEmpty())
        return ResultadoRegra();
    return ResultadoRegra::recusa(QStringLiteral("Tem que ser informado \"%1\" do cliente.").arg(rotulo), TipoMsg::Erro,
                                  QStringLiteral("EdNome"));
}

QString MsgIncluido(bool pj, db::DataSet &ds)
{
    QStringList linhas;
    linhas << QStringLiteral("Código : ") + texto(ds, "CODIGO");
    if (pj) {
        linhas << QStringLiteral("Razão Social : ") + texto(ds, "NOME");
        linhas << QStringLiteral("Nome Fantasia : ") + texto(ds, "FANT");
        linhas << QStringLiteral("CNPJ : ") + texto(ds, "CNPJ");
    } else {
        linhas << QStringLiteral("Nome : ") + texto(ds, "NOME");
        linhas << QStringLiteral("CPF : ") + texto(ds, "CPF");
    }
    linhas << QStringLiteral("Cidade : ") + texto(ds, "CIDADE") + QStringLiteral(" - ") + texto(ds, "UF");
    return linhas.join(CR);
}

bool AbreCliente(const QString &codigo, Tipo tipo)
{
    db::DataSet *ds = FModulePA->IBDSCliente;
    ds->close();
    QStringList sql{QStringLiteral("select * from Cliente"), QStringLiteral("where Flag <> 3")};
    if (tipo != Tipo::Ambos)
        sql << QStringLiteral("and PJ = :PJ");
    sql << QStringLiteral("and Codigo = :CODIGO");
    ds->setSql(sql);
    // Repeats the test that added the PJ condition, so the parameter is set only when the
    // statement has it.
    if (tipo != Tipo::Ambos)
        ds->setParametro(QStringLiteral("PJ"), TextoPJ(tipo == Tipo::Juridica));
    ds->setParametro(QStringLiteral("CODIGO"), LeInteiro(codigo));
    ds->open();
    return !ds->isEmpty();
}

// pai counts only on the call that creates the list; later calls return the existing one whatever
// they pass.
TFClLoc &ListaClientesDoPrograma(QWidget *pai)
{
    if (!FClLoc)
        FClLoc = new TFClLoc(pai);
    return *FClLoc;
}

bool EscolheCliente(bool pj, QWidget *pai)
{
    TFClLoc &lista = ListaClientesDoPrograma(pai);
    // The list outlives each use and still holds the kind of the previous call, so the kind is set
    // before it is shown.
    lista.PessoaJuridica = pj;
    return ExecutaModal(lista) == FormLoc::Escolhido;
}

bool InformaCliente(bool pj, QLineEdit *codigo, QLineEdit *nome, QWidget *pai)
{
    const QString digitado = codigo->text().trimmed();
    bool achou = false;
    if (!digitado.isEmpty()) {
        if (!ValidaInteiro(digitado, true))
            return false;
        achou = AbreCliente(digitado, pj ? Tipo::Juridica : Tipo::Fisica);
    }
    // An empty code and an unknown one both arrive here with achou false. Found or chosen, the
    // client is then read from IBDSCliente, so one write-back serves both cases.
    if (!achou && !EscolheCliente(pj, pai))
        return false;
    db::DataSet *ds = FModulePA->IBDSCliente;
    codigo->setText(ds->campo(QStringLiteral("CODIGO")).asString());
    nome->setText(ds->campo(QStringLiteral("NOME")).asString());
    return true;
}

bool ProcuraVendedor(const QString &codigo, bool soVendedor, QWidget *pai)
{
    db::DataSet *ds = FModulePA->IBDSFuncion;
    ds->close();
    QStringList sql{QStringLiteral("select * from Funcion"), QStringLiteral("where Flag <> 3"),
                    QStringLiteral("and Codigo = :CODIGO")};
    if (soVendedor)
        sql << QStringLiteral("and Cargo = :CARGO");
    ds->setSql(sql);
    ds->setParametro(QStringLiteral("CODIGO"), LeInteiro(codigo));
    ds->setParametro(QStringLiteral("CARGO"), CargoVendedor);
    ds->open();
    if (!ds->isEmpty())
        return true;
    TFFuncLoc &lista = FuncLoc(pai);
    if (soVendedor)
        lista.SoVendedor = true;
    return ExecutaModal(lista) == FormLoc::Escolhido;
}

void DefineListaTabelaPreco(std::function<FormLoc *()> lista)
{
    fonteListaTabela() = std::move(lista);
}

FormLoc *ListaTabelaPreco()
{
    // An empty std::function tests false, so before a list is installed this gives null instead of
    // throwing std::bad_function_call.
    return fonteListaTabela() ? fonteListaTabela()() : nullptr;
}

bool ProcuraTabela(const QString &codigo)
{
    db::DataSet *ds = FModulePA2->IBDSTabela;
    ds->close();
    ds->setSql(QStringList{QStringLiteral("select * from PATabela"), QStringLiteral("where Flag <> 3"),
                           QStringLiteral("and Codigo = :CODIGO")});
    ds->setParametro(QStringLiteral("CODIGO"), LeInteiro(codigo));
    ds->open();
    if (!ds->isEmpty())
        return true;
    FormLoc *lista = ListaTabelaPreco();
    // With no list installed, or with one closed without a choice, the code is refused.
    return lista && ExecutaModal(*lista) == FormLoc::Escolhido;
}

} // namespace vx::cliente
