// The request records of each NF-e operation, the address split and the IBGE city code.
#include "fiscal_issued/nfe_troca.h"

#include "core/db/campo.h"
#include "core/db/conexao.h"
#include "core/db/dataset.h"
#include "core/db/fixo.h"
#include "core/mensagens.h"
#include "core/modulos/modulo_dados.h"
#include "core/modulos/modulos.h"
#include "core/modulos/tfmodule.h"
#include "fiscal_issued/impressao_df.h"

namespace vx::nfe {

namespace {

// A null data set, an absent column and a null value come back alike as empty text, so the record
// builders below can ask for a column without checking that it exists.
QString solCampo(db::DataSet *ds, const char *nome)
{
    db::Campo *c = ds ? ds->procuraCampo(QLatin1String(nome)) : nullptr;
    return c && !c->isNull() ? c->asString() : QString();
}

// Keeps the value's own type for DataCurta; the missing cases give an invalid QVariant, which
// DataCurta turns into empty text.
QVariant solValor(db::DataSet *ds, const char *nome)
{
    db::Campo *c = ds ? ds->procuraCampo(QLatin1String(nome)) : nullptr;
    return c && !c->isNull() ? c->valor() : QVariant();
}

Fixo solFixo(db::DataSet *ds, const char *nome)
{
    db::Campo *c = ds ? ds->procuraCampo(QLatin1String(nome)) : nullptr;
    return c && !c->isNull() ? c->asFixo() : Fixo();
}

// Rounding comes before formatting, so the digits written are those of the rounded value: two
// decimals here for money, four in solQ4 for quantities and unit prices.
QString solD2(Fixo v) { return v.arredonda(2).paraTexto(2); }
QString solQ4(Fixo v) { return v.arredonda(4).paraTexto(4); }

// Shortest decimal form with the decimal comma.
QString solReal(Fixo v)
{
    QString t = v.paraTexto();
    // Zeros are cut only behind a decimal comma, otherwise a whole 100 would shrink to 1. So
    // 12,500 becomes 12,5 and 12,000 loses its zeros and then the comma, leaving 12.
    if (t.contains(QLatin1Char(','))) {
        while (t.endsWith(QLatin1Char('0')))
            t.chop(1);
        if (t.endsWith(QLatin1Char(',')))
            t.chop(1);
    }
    return t.isEmpty() ? QStringLiteral("0") : t;
}

QString solInteiro(db::DataSet *ds, const char *nome)
{
    // Passing through a number normalises the text: "007" is written as 7. Blank text gives 0, and
    // so does text that is not a whole number, because toLongLong answers 0 when it fails.
    const QString t = solCampo(ds, nome).trimmed();
    return t.isEmpty() ? QStringLiteral("0") : QString::number(t.toLongLong());
}

QString solEmail(const QString &codCliente)
{
    return FModule ? FModule->EmailCliente(codCliente).trimmed() : QString();
}

} // namespace

QStringList TQUELTANFe::Moldura(Operacao op, const QStringList &registros) const
{
    QStringList l{QStringLiteral("0000") + cnpj_, QStringLiteral("000101.01.001"),
                  QStringLiteral("0002") + QStringLiteral("%1").arg(static_cast<int>(op), 4, 10, QLatin1Char('0'))};
    l += registros;
    l << QStringLiteral("9999") + cnpj_;
    return l;
}

// Splits an address by walking back over its trailing digits; the result stays in rua_ and
// numero_. "Rua A, 123" gives "Rua A" and "123". "Rua A, 12B" ends in a letter, so it gives "Rua A
// 12B" and "S/N".
void TQUELTANFe::SeparaNumero(const QString &endereco)
{
    // These values stand when the loop finds no character other than a digit: an empty address, or
    // one made of digits alone, stays whole in rua_ and gets "S/N".
    rua_ = endereco;
    numero_.clear();
    for (int i = endereco.size() - 1; i >= 0; --i) {
        const QChar c = endereco.at(i);
        if (c >= QLatin1Char('0') && c <= QLatin1Char('9'))
            continue;
        numero_ = endereco.mid(i + 1);
        // This drops each comma in the street part, not just the one before the number.
        rua_ = endereco.left(i + 1).remove(QLatin1Char(',')).trimmed();
        break;
    }
    if (numero_.isEmpty())
        numero_ = QStringLiteral("S/N");
}

// Looks the city up through the data set handed to EmiteNFe, or straight on the module's
// connection when there is none. Both ways answer "0" for a city not found or a blank code, so
// record 1150 is not left empty.
QString TQUELTANFe::CodMunicIBGE(const QString &uf, const QString &cidade)
{
    // Parameters, so a name with an apostrophe is found like any other.
    if (munic_) {
        // The same data set serves one lookup after another, so it is closed and its old
        // parameters dropped before the new text and values go in. It is left open on the result.
        munic_->close();
        munic_->limpaParametros();
        munic_->setSql(QStringList{QStringLiteral("select * from Munic"), QStringLiteral("where Cidade = :CIDADE"),
                                   QStringLiteral("and UF = :UF")});
        munic_->setParametro(QStringLiteral("CIDADE"), cidade);
        munic_->setParametro(QStringLiteral("UF"), uf);
        munic_->open();
        if (munic_->isEmpty())
            return QStringLiteral("0");
        const QString c = solCampo(munic_, "CODIGO").trimmed();
        return c.isEmpty() ? QStringLiteral("0") : c;
    }
    if (!FModule)
        return QStringLiteral("0");
    // The values are matched to the question marks by position: city first, then state, the
    // reverse of this method's own argument order.
    const QVariant v = FModule->conexao()->valor(
        QStringLiteral("select Codigo from Munic where Cidade = ? and UF = ?"), {cidade, uf});
    return v.isValid() && !v.isNull() && !v.toString().trimmed().isEmpty() ? v.toString().trimmed() : QStringLiteral("0");
}

// Builds the emission request: header records, then one block of 3000 records per item, then the
// frame. Amounts missing from the data sets are written as zero and missing texts as a bare code,
// so the sequence of codes does not depend on the data.
QStringList TQUELTANFe::LinhasEmissao(db::DataSet *h, db::DataSet *itens, const QString &ibge, const QString &email)
{
    // Has to run before records 1110 and 1111, which read the rua_ and numero_ it sets.
    SeparaNumero(solCampo(h, "ENDER"));
    // An exact "Sim" sends the document number to 1200 and leaves 1201 empty; any other value does
    // the reverse. Both codes are written in either case.
    const bool pj = solCampo(h, "PJ") == QLatin1String("Sim");
    const QString doc = solCampo(h, "CNPJ_CPF");
    QStringList r;
    // Without a value the record is the four-character code alone, which keeps its place in the
    // sequence.
    auto reg = [&r](const char *codigo, const QString &valor = QString()) { r << QLatin1String(codigo) + valor; };
    reg("0500", solCampo(h, "CODIGO"));
    reg("1000", solCampo(h, "OPERACAO"));
    reg("1005", solCampo(h, "CFOPDESCR"));
    reg("1010", solCampo(h, "CGFSUBST"));
    reg("1020", solCampo(h, "CFOP1"));
    reg("1030", DataCurta(solValor(h, "DTEMISSAO")));
    reg("1040", DataCurta(solValor(h, "DTSAIDA")));
    reg("1050", solCampo(h, "HSSAIDA"));
    reg("1060", solInteiro(h, "FATURA"));
    reg("1100", solCampo(h, "CLIENTE"));
    reg("1110", rua_);
    reg("1111", numero_);
    reg("1120");
    reg("1130", solCampo(h, "BAIRRO"));
    reg("1140", solCampo(h, "CEP"));
    reg("1150", ibge);
    reg("1160", solCampo(h, "UF"));
    reg("1170", QStringLiteral("1058"));
    reg("1180", solCampo(h, "FONE"));
    reg("1190", email);
    reg("1200", pj ? doc : QString());
    reg("1201", pj ? QString() : doc);
    reg("1210", solCampo(h, "CGF").trimmed());
    reg("1220", solCampo(h, "SUFRAMA"));
    reg("1300", solCampo(h, "TRANSP"));
    reg("1310", solCampo(h, "TRIDENT"));
    reg("1311");
    reg("1320");
    reg("1330", solCampo(h, "TRENDER"));
    reg("1340", solCampo(h, "TRCIDADE"));
    reg("1350", solCampo(h, "TRUF"));
    reg("1400", solCampo(h, "TRPLACA"));
    reg("1410", solCampo(h, "TRUFVEIC"));
    reg("1420");
    reg("1500", solInteiro(h, "FRETE"));
    reg("1510", solInteiro(h, "QTVOL"));
    reg("1520", solCampo(h, "ESPECIE"));
    reg("1530", solCampo(h, "MARCA"));
    reg("1540", solCampo(h, "NUMERO"));
    // Weights use the shortest form, so 12,500 goes out as 12,5, unlike the amounts below with
    // their fixed two decimals.
    reg("1550", solReal(solFixo(h, "PESOBRUTO")));
    reg("1560", solReal(solFixo(h, "PESOLIQ")));
    reg("1600", solD2(solFixo(h, "NVRICMS")));
    reg("1605", solD2(solFixo(h, "NBASEICMS")));
    reg("1610");
    reg("1615");
    reg("1620", solD2(solFixo(h, "NVRIPI")));
    reg("1630");
    reg("1640");
    reg("1700", solD2(solFixo(h, "VrDF")));
    reg("1710", solD2(solFixo(h, "VALOR")));
    reg("1720", solD2(solFixo(h, "VRFRETE")));
    reg("1730", solD2(solFixo(h, "VRSEGURO")));
    reg("1740", solD2(solFixo(h, "VRDESCONT")));
    reg("1750", solD2(solFixo(h, "VROUTRAS")));
    // The five pieces are joined with nothing between them, so any space wanted at a seam must be
    // in the columns themselves.
    reg("2000", solCampo(h, "OBS1") + solCampo(h, "OBS2") + solCampo(h, "OBS3") + solCampo(h, "OBS4") + solCampo(h, "OBS5"));
    reg("2001");
    reg("2002");
    reg("2003");
    reg("2100");
    const QString cfop1 = solCampo(h, "CFOP1").trimmed();
    if (itens) {
        // Walks the caller's data set itself, so its position changes and it is left past the last
        // item.
        for (itens->first(); !itens->eof(); itens->next()) {
            // Records 3140, 3145 and 3146 carry the item's amounts just for type "03"; for the
            // others they go out as zero even when the columns hold values.
            const bool agregado = solCampo(itens, "ATIPOICMS") == QLatin1String("03");
            const QString unid = solCampo(itens, "UNID");
            const Fixo total = solFixo(itens, "TotalLiq");
            QString cfop = solCampo(itens, "CFOP").trimmed();
            if (cfop.isEmpty())
                cfop = cfop1;
            const QString cst = solCampo(itens, "CST");
            reg("3000", solCampo(itens, "CODPROD"));
            reg("3010", solCampo(itens, "PROD"));
            reg("3020", unid);
            reg("3030", solQ4(solFixo(itens, "QUANT")));
            reg("3040", solQ4(solFixo(itens, "VRLIQ")));
            // The same item total is written twice, here with two decimals and in 3120 with four:
            // 10,5 gives 10,50 and 10,5000.
            reg("3100", solD2(total));
            reg("3110", unid);
            reg("3120", solQ4(total));
            reg("3130", solD2(solFixo(itens, "NVrICMS")));
            reg("3135", solD2(solFixo(itens, "NBASEICMS")));
            reg("3136", solD2(solFixo(itens, "NICMS")));
            reg("3137", solD2(solFixo(itens, "NICMSRed")));   // no such column: 0,00
            reg("3140", solD2(agregado ? solFixo(itens, "AVrICMS") : Fixo()));
            reg("3145", solD2(agregado ? solFixo(itens, "ABASEICMS") : Fixo()));
            reg("3146", solD2(agregado ? solFixo(itens, "AICMS") : Fixo()));
            reg("3147", solD2(Fixo()));
            reg("3148", solD2(Fixo()));
            reg("3150", solD2(solFixo(itens, "NVrIPI")));
            reg("3155", solD2(solFixo(itens, "BASEIPI")));
            reg("3156", solD2(solFixo(itens, "NIPI")));
            for (const char *c : {"3160", "3165", "3166", "3170", "3175", "3176", "3200"})
                reg(c);
            reg("3210", solCampo(itens, "NCM"));
            reg("3220", cfop);
            // The code is split after its first character: "060" gives "0" here and "60" in 3240.
            // A blank code leaves both records empty.
            reg("3230", cst.left(1));
            reg("3240", cst.mid(1, 3).trimmed());
            reg("3250", QStringLiteral("3"));
            reg("3260");
            reg("3270", QStringLiteral("52"));
            reg("3280", QStringLiteral("07"));
            reg("3290", QStringLiteral("07"));
        }
    }
    return Moldura(Operacao::Emissao, r);
}

// Builds the whole request inside the try and sends it after, so the message about a failed
// assembly covers reading and building alone. The result is what Envia returns; a refusal or a
// failed build gives false with nothing sent.
bool TQUELTANFe::EmiteNFe(db::DataSet *munic, db::DataSet *padf, db::DataSet *itens)
{
    QStringList linhas;
    QString numero;
    try {
        // Set before CodMunicIBGE runs, since that method picks its lookup route by this pointer.
        // It stays set after the call.
        munic_ = munic;
        numero = solCampo(padf, "CODIGO");
        // A document already marked as printed is refused here, before any record is built, so the
        // same note is not sent twice.
        if (solCampo(padf, "PRINT") == QLatin1String("Sim")) {
            MsgErro(QStringLiteral("NF-e ") + numero + QStringLiteral(" já emitida.\r\rEmissão não enviada novamente."));
            return false;
        }
        const QString ibge = CodMunicIBGE(solCampo(padf, "UF"), solCampo(padf, "CIDADE"));
        linhas = LinhasEmissao(padf, itens, ibge, solEmail(solCampo(padf, "CODCLIENTE")));
    } catch (const std::exception &e) {
        MsgErro(QStringLiteral("Não foi possível montar a solicitação da NF-e:\r\r") + QString::fromUtf8(e.what()));
        return false;
    }
    Solicitacao s;
    s.operacao = Operacao::Emissao;
    s.numero = numero.trimmed();
    return Envia(s, linhas);
}

// Opens the document by number and then emits it from the module's shared data sets, so FModuleSif
// must exist and whatever those data sets held before is no longer relied on.
bool TQUELTANFe::EmiteNFe(const QString &numero)
{
    try {
        if (!df::AbreDocumento(numero.trimmed())) {
            MsgErro(QStringLiteral("Documento fiscal não localizado"));
            return false;
        }
    } catch (const std::exception &e) {
        MsgErro(QStringLiteral("Não foi possível ler o documento fiscal:\r\r") + QString::fromUtf8(e.what()));
        return false;
    }
    return EmiteNFe(FModuleSif->IBDSMunic, FModuleSif->IBDSPADF, FModuleSif->IBDSPADFItem);
}

bool TQUELTANFe::ImprimeDANFE(const QString &numero)
{
    Solicitacao p;
    p.operacao = Operacao::Danfe;
    p.numero = numero;
    return Envia(p, Moldura(Operacao::Danfe, {QStringLiteral("0500") + numero}));
}

// The justification goes out as received; the length rule in MotivoJustificativa is not applied
// here and is left to the caller.
bool TQUELTANFe::CancelaNFe(const QString &numero, const QString &justificativa)
{
    Solicitacao p;
    p.operacao = Operacao::Cancelamento;
    p.numero = numero;
    p.justificativa = justificativa;
    return Envia(p, Moldura(Operacao::Cancelamento,
                            {QStringLiteral("0500") + numero, QStringLiteral("0520") + justificativa}));
}

// A range request has no 0500 record. LePedido therefore leaves the number empty, which is how
// ConfereDocumento recognises a range. In the Solicitacao the first number travels in numero and
// the last in final_.
bool TQUELTANFe::InutilizaNFe(const QString &inicial, const QString &final_, const QString &justificativa)
{
    Solicitacao p;
    p.operacao = Operacao::Inutilizacao;
    p.numero = inicial;
    p.final_ = final_;
    p.justificativa = justificativa;
    return Envia(p, Moldura(Operacao::Inutilizacao,
                            {QStringLiteral("0520") + justificativa, QStringLiteral("0600") + inicial,
                             QStringLiteral("0601") + final_}));
}

// The client is found from the document number. With no address on file the 1190 record is left
// out altogether, whereas an emission writes it empty.
bool TQUELTANFe::EnviaEmailNFe(const QString &numero)
{
    QString email;
    if (FModule)
        email = solEmail(FModule->CodClienteDF(numero));
    QStringList r{QStringLiteral("0500") + numero};
    if (!email.isEmpty())
        r << QStringLiteral("1190") + email;
    Solicitacao p;
    p.operacao = Operacao::Email;
    p.numero = numero;
    return Envia(p, Moldura(Operacao::Email, r));
}

} // namespace vx::nfe
