/*
 * Turns what is typed in the fiscal registers' forms into an answer: an input mask, a caption, a
 * normalized text or the reason for a refusal. The number a register uses for its identifier kind
 * is first mapped to an Ident, which then picks the mask, the caption and the check. The
 * missing-field functions stop at the first gap and give its bare name, which the message
 * functions wrap in a sentence. No state is kept between calls.
 */
#include "fiscal_files/registros_fiscais_regras.h"

#include "core/mensagens.h"
#include "core/usecundaria.h"
#include "core/usecundaria_dados.h"

namespace vx::registros {

// The two registers number their kinds differently: 1 is CNPJ here and CPF in IdentContabilista,
// so a number means nothing without its register. Numbers other than 1 and 2 fall to CGF.
Ident IdentTransmissor(int tipo)
{
    return tipo == 1 ? Ident::CNPJ : tipo == 2 ? Ident::CPF : Ident::CGF;
}

Ident IdentContabilista(int tipo)
{
    return tipo == 1 ? Ident::CPF : Ident::CNPJ;
}

QString MascaraIdent(Ident i)
{
    switch (i) {
    case Ident::CGF:
        return QStringLiteral("99.999.999-9;_");
    case Ident::CNPJ:
        return MascaraCNPJ();
    case Ident::CPF:
        break;
    }
    return QStringLiteral("999.999.999-99;_");
}

QString NomeIdent(Ident i)
{
    switch (i) {
    case Ident::CGF:
        return QStringLiteral("CGF");
    case Ident::CNPJ:
        return QStringLiteral("CNPJ");
    case Ident::CPF:
        break;
    }
    return QStringLiteral("CPF");
}

ResultadoRegra ConfereIdent(Ident i, const QString &texto)
{
    QString motivo;
    switch (i) {
    case Ident::CGF: {
        // Counted without the mask, so an untouched field has no digits and passes: whether it is
        // required is for FaltaTransmissor to say. Only the length of a CGF is checked.
        const QString d = RemoveMascara(texto);
        if (!d.isEmpty() && d.size() != 9)
            motivo = QStringLiteral("CGF incompleto. Digite novamente.");
        break;
    }
    case Ident::CNPJ:
        motivo = MotivoCNPJ(texto);
        break;
    case Ident::CPF:
        motivo = MotivoCPF(texto);
        break;
    }
    return motivo.isEmpty() ? ResultadoRegra() : ResultadoRegra::recusa(motivo);
}

namespace {

QString faltaComumRF(const Cadastro &c)
{
    if (c.ender.isEmpty())
        return QStringLiteral("Endereço");
    if (c.cidade.isEmpty() || c.uf.isEmpty())
        return QStringLiteral("Cidade/UF conforme tabela do IBGE");
    if (RemoveMascara(c.cep).isEmpty())
        return QStringLiteral("CEP");
    return QString();
}

} // namespace

QString FaltaTransmissor(const Cadastro &c)
{
    if (RemoveMascara(c.identific).isEmpty())
        return NomeIdent(c.ident);
    if (c.razaoSoc.isEmpty())
        return QStringLiteral("Razão Social");
    if (c.contato.isEmpty())
        return QStringLiteral("Contato");
    return faltaComumRF(c);
}

QString FaltaContabilista(const Cadastro &c)
{
    if (c.loja.isEmpty())
        return QStringLiteral("Loja");
    if (RemoveMascara(c.identific).isEmpty())
        return NomeIdent(c.ident);
    if (c.razaoSoc.isEmpty())
        return QStringLiteral("Razão Social");
    if (c.crc.isEmpty())
        return QStringLiteral("CRC");
    return faltaComumRF(c);
}

QString MsgFaltaTransmissor(const QString &nome)
{
    return QStringLiteral("Tem que ser informado \"%1\" do transmissor.").arg(nome);
}

QString MsgFaltaContabilista(const QString &nome)
{
    return QStringLiteral("Tem que ser informado \"%1\" do contabilista.").arg(nome);
}

ResultadoRegraCom<QString> ConfereLoja(const QString &texto)
{
    if (const QString motivo = MotivoInteiro(texto); !motivo.isEmpty())
        return ResultadoRegra::recusa(motivo);
    const int n = LeInteiro(texto);
    // Two digits hold 0 to 99, so "100" is refused although it is an integer.
    if (n < 0 || n > 99)
        return ResultadoRegra::recusa(QStringLiteral("O número informado não é um inteiro válido."));
    return ResultadoRegraCom<QString>::feitoCom(ZeroEsquerda(QString::number(n), 2));
}

QString PeriodoDeMesAno(const QString &mesAno)
{
    // The added day makes a full date that can be parsed: "13/2024" becomes "01/13/2024", which is
    // no date, and gives "".
    const QDate d = LeData(QStringLiteral("01/") + mesAno.trimmed());
    return d.isValid() ? d.toString(QStringLiteral("yyyyMM")) : QString();
}

ResultadoRegra ConfereMes(const QString &mesAno)
{
    const QString data = QStringLiteral("01/") + mesAno;
    // An impossible month stops here, before the comparison with today. As the first day stands
    // for the month, the current month passes on whatever day it is typed.
    if (ResultadoRegra r = DataNaRegra(LeData(data)); !r)
        return r;
    return ConfereDataFutura(data);
}

// LeOutros (saldo_icms.cpp) lists these same columns in its own select and order: one added here
// counts in the balance only when added there too.
const ColunaSOCD ColunasSOCD[18] = {
    {"CPRESUMIDO", "EdCPresumido"},     {"CINCETFISCAL", "EdCIncetFiscal"}, {"CICMSANT", "EdCICMSAnt"},
    {"CDIFALIQ", "EdCDifAliq"},         {"CRESTIND", "EdCRestInd"},         {"CTRANSFERIDO", "EdCTransferido"},
    {"CICMSIMPDIF", "EdCICMSImpDif"},   {"COUTROS", "EdCOutros"},           {"CRESSSUBSTRIB", "EdCRessSubsTrib"},
    {"DTRANFCRED", "EdDTranfCred"},     {"DDIFALIQ", "EdDDifAliq"},         {"DOUTROS", "EdDOutros"},
    {"ECMERCDET", "EdECMercDet"},       {"ECSAIDANTRIB", "EdECSaidaNTrib"}, {"ECBENSATIVO", "EdECBensAtivo"},
    {"ECOUTROS", "EdECOutros"},         {"EDMERCREC", "EdEDMercRec"},       {"EDOUTROS", "EdEDOutros"},
};

} // namespace vx::registros
