#include "fiscal_files/sisif_regras.h"

#include "core/controle.h"
#include "core/db/campo.h"
#include "core/db/conexao.h"
#include "core/db/transacao.h"
#include "core/db/tabela_memoria.h"
#include "core/mensagens.h"
#include "core/modulos/modulos.h"
#include "core/modulos/tfmodulesif.h"
#include "core/texto1252.h"
#include "core/usecundaria.h"
#include "fiscal_files/saldo_icms.h"
#include "fiscal_files/tabelas_fiscais.h"
#include "fiscal_files/troca_arquivos.h"
#include "fiscal_issued/df_regras.h"
#include "purchasing/contas_consumo_regras.h"
#include "purchasing/df_recebido_regras.h"

#include <QDir>
#include <QFile>
#include <QStringList>

#include <optional>
#include <stdexcept>

namespace vx::sisif {

namespace {

QString txtSi(const Reg &r, const char *c)
{
    const QVariant v = r.value(QLatin1String(c));
    return v.isNull() ? QString() : v.toString();
}

QString semAcentoSi(const Reg &r, const char *c)   // accents removed
{
    return RemoveAcento(txtSi(r, c));
}

QString semMascaraSi(const Reg &r, const char *c)   // mask characters removed
{
    return RemoveMascara(txtSi(r, c));
}

Fixo fxSi(const Reg &r, const char *c)
{
    const QVariant v = r.value(QLatin1String(c));
    if (v.isNull() || !v.isValid())
        return Fixo();
    if (v.userType() == qMetaTypeId<Fixo>())
        return v.value<Fixo>();
    if (v.userType() == QMetaType::Double)
        return Fixo(v.toDouble());
    bool ok = false;
    const Fixo f = Fixo::deTexto(v.toString(), &ok);
    return ok ? f : Fixo();
}

int inteiroSi(const Reg &r, const char *c)
{
    return txtSi(r, c).trimmed().toInt();
}

QDate dtSi(const Reg &r, const char *c)
{
    const QVariant v = r.value(QLatin1String(c));
    return v.isNull() ? QDate() : v.toDate();
}

QString semPontoSi(const QString &s)
{
    return RemoveCaracter(s, QStringLiteral("."));
}

bool operacaoEspecialSi(const QString &op)
{
    const QString o = op.trimmed();
    return o == QLatin1String("08") || o == QLatin1String("09") || o == QLatin1String("10");
}

// The unscaled digits of |v| with `casas` decimals (Fixo holds four).
QString digitosSi(Fixo v, int casas)
{
    QString d;
    if (casas <= 4) {
        const Fixo r = v.abs().arredonda(casas);
        qint64 b = r.bruto();
        for (int k = casas; k < 4; ++k)
            b /= 10;
        d = QString::number(b);
    } else {
        d = QString::number(v.abs().bruto()) + QString(casas - 4, QLatin1Char('0'));
    }
    return d;
}

// As "%1.<casas>f" writes it with the separator taken out: at least one integer digit, so
// -0,01 is "-001" and reaches the field as 000000000-001.
QString numeroFormaSi(Fixo v, int casas, int largura)
{
    const bool negativo = v.arredonda(std::min(casas, 4)) < Fixo();
    const QString d = (negativo ? QStringLiteral("-") : QString()) +
                      digitosSi(v, casas).rightJustified(casas + 1, QLatin1Char('0'));
    return Digitos(d, largura);
}

} // namespace

// --- Field forms ------------------------------------------------------------------------

QString Texto(const QString &v, int largura)
{
    return v.left(largura).leftJustified(largura, QLatin1Char(' '));
}

QString TextoAntes(const QString &v, int largura)
{
    return v.left(largura).rightJustified(largura, QLatin1Char(' '));
}

QString Digitos(const QString &v, int largura)
{
    return v.trimmed().left(largura).rightJustified(largura, QLatin1Char('0'));
}

QString Zeros(int largura)
{
    return QString(largura, QLatin1Char('0'));
}

QString Brancos(int largura)
{
    return QString(largura, QLatin1Char(' '));
}

QString Dinheiro(Fixo v, int largura)
{
    return numeroFormaSi(v, 2, largura);
}

QString Decimal(Fixo v, int casas, int largura)
{
    return numeroFormaSi(v, casas, largura);
}

QString Data(const QDate &d)
{
    return d.isValid() ? d.toString(QStringLiteral("yyyyMMdd")) : Zeros(8);
}

QString Fecha(const QString &corpo, int numero)
{
    return Texto(corpo, 292) + Digitos(QString::number(numero), 8);
}

void DivideEndereco(const QString &ender, QString *rua, QString *numero)
{
    int p = ender.size() - 1;
    while (p >= 0 && ender.at(p) >= QLatin1Char('0') && ender.at(p) <= QLatin1Char('9'))
        --p;
    QString r;
    if (p < 0) {   // all digits, or empty
        r = ender;
        numero->clear();
    } else {
        // Only the trailing digits go: "KM12" keeps its "KM" ("RODOVIA CE-060 KM12" is
        // RODOVIACE060KM and 12); a separator before the number goes with the mask.
        *numero = ender.mid(p + 1);
        r = RemoveCaracter(RemoveMascara(ender.left(p + 1)), QStringLiteral(","));
    }
    *rua = RemoveAcento(r);
}

QString Modelo(const QString &modelo, const QDate &data)
{
    if (modelo.trimmed().compare(QLatin1String("1A"), Qt::CaseInsensitive) != 0)
        return modelo;
    return data.isValid() && data < QDate(2005, 1, 1) ? QStringLiteral("01") : QStringLiteral("99");
}

QString Situacao(const QString &situacao)
{
    return situacao.trimmed() == QLatin1String("01") ? QStringLiteral("00") : situacao;
}

QString NumeroAIDF(const Reg &aidf)
{
    if (aidf.isEmpty())
        return Zeros(11);
    return Digitos(txtSi(aidf, "AIDFANO").trimmed() + Digitos(txtSi(aidf, "AIDFNUM"), 5), 11);
}

// --- Header and closing records ------------------------------------------------------------

QString Reg10(const Reg &t, int numero)
{
    const QString corpo = QStringLiteral("10") + Texto(semMascaraSi(t, "IDENTIFIC"), 20) +
                          Texto(QString::number(inteiroSi(t, "TIPO") + 1), 1) + Texto(semAcentoSi(t, "RAZAOSOC"), 40) +
                          Texto(semAcentoSi(t, "CONTATO"), 20) + Texto(semAcentoSi(t, "CARGO"), 15) + TextoAntes(semMascaraSi(t, "FONE"), 12) +
                          TextoAntes(semMascaraSi(t, "FAX"), 12);
    return Fecha(corpo, numero);
}

QString Reg11(const Reg &t, const QString &codMunic, int numero)
{
    const QString corpo = QStringLiteral("11") + Texto(semAcentoSi(t, "ENDER"), 40) + Texto(txtSi(t, "NUMERO"), 5) +
                          Texto(semAcentoSi(t, "COMP"), 20) + Texto(semAcentoSi(t, "BAIRRO"), 15) + Digitos(semMascaraSi(t, "CEP"), 8) +
                          Digitos(codMunic, 5) + Texto(txtSi(t, "UF"), 2) + Texto(semAcentoSi(t, "EMAIL"), 50);
    return Fecha(corpo, numero);
}

QString Reg20(const Reg &e, const QString &codMunic, const QDate &ini, const QDate &fim, const QString &finalidade,
              int numero)
{
    QString rua, num;
    DivideEndereco(txtSi(e, "ENDER"), &rua, &num);
    const QString corpo = QStringLiteral("20") + Texto(semMascaraSi(e, "CGF"), 9) + Texto(semAcentoSi(e, "RAZAOSOC"), 60) + Texto(rua, 40) +
                          Texto(num, 5) + Texto(semAcentoSi(e, "COMP"), 20) + Texto(semAcentoSi(e, "BAIRRO"), 30) + Digitos(codMunic, 5) +
                          Texto(txtSi(e, "UF"), 2) + Digitos(semMascaraSi(e, "CEP"), 8) + TextoAntes(semMascaraSi(e, "FONE"), 12) + Data(ini) +
                          Data(fim) + Texto(finalidade.left(2), 2) + Zeros(8) + QStringLiteral("0") +
                          TextoAntes(semMascaraSi(e, "FAX"), 12) + QStringLiteral("NN") + Texto(semAcentoSi(e, "EMAIL"), 50);
    return Fecha(corpo, numero);
}

QString Reg21(const Reg &c, const QString &codMunic, int numero)
{
    const QString corpo = QStringLiteral("21") + Texto(semMascaraSi(c, "IDENTIFIC"), 20) +
                          Texto(QString::number(inteiroSi(c, "TIPO") + 2), 1) + Texto(semAcentoSi(c, "RAZAOSOC"), 40) +
                          Texto(RemoveAcento(semMascaraSi(c, "CRC")), 15) + Texto(semAcentoSi(c, "ENDER"), 40) + Texto(txtSi(c, "NUMERO"), 5) +
                          Texto(semAcentoSi(c, "COMP"), 20) + Texto(semAcentoSi(c, "BAIRRO"), 15) + Digitos(semMascaraSi(c, "CEP"), 8) +
                          Digitos(codMunic, 5) + Texto(txtSi(c, "UF"), 2) + Texto(semAcentoSi(c, "EMAIL"), 50) +
                          TextoAntes(semMascaraSi(c, "FONE"), 12) + TextoAntes(semMascaraSi(c, "FAX"), 12);
    return Fecha(corpo, numero);
}

QString Reg30(const QString &codProd, const QString &prod, const QString &unid, int numero)
{
    const QString corpo = QStringLiteral("30") + Texto(RemoveAcento(codProd), 30) + Texto(RemoveAcento(prod), 60) +
                          Texto(RemoveAcento(unid), 2) + QStringLiteral("1") + Brancos(20);
    return Fecha(corpo, numero);
}

QString Reg86(int numero)
{
    return Fecha(QStringLiteral("86") + Zeros(52), numero);
}

QString Reg87(const Reg &s, int numero)
{
    QString corpo = QStringLiteral("87");
    for (const char *c : {"ECMERCDET", "ECSAIDANTRIB", "ECOUTROS", "ECBENSATIVO", "EDMERCREC", "EDOUTROS"})
        corpo += Dinheiro(fxSi(s, c));
    return Fecha(corpo, numero);
}

QString Reg88(const Reg &s, int numero)
{
    QString corpo = QStringLiteral("88");
    for (const char *c : {"CPRESUMIDO", "CINCETFISCAL", "CICMSANT", "CDIFALIQ", "CRESTIND", "CTRANSFERIDO", "CICMSIMPDIF",
                          "COUTROS", "CRESSSUBSTRIB", "DTRANFCRED", "DDIFALIQ", "DOUTROS"})
        corpo += Dinheiro(fxSi(s, c));
    return Fecha(corpo, numero);
}

QString Reg90(const QString &condicao, Fixo saldo, Fixo creditoAnterior, Fixo aTransportar, int numero)
{
    const QString corpo = QStringLiteral("90") + Texto(condicao, 1) + Dinheiro(saldo.abs()) + Zeros(26) +
                          Dinheiro(creditoAnterior) + Dinheiro(aTransportar) + Zeros(13 * 6);
    return Fecha(corpo, numero);
}

QString Reg95(const Reg &e, int numero)
{
    return Fecha(QStringLiteral("95") + Texto(semMascaraSi(e, "CGF"), 9) + Digitos(QString::number(numero - 2), 10), numero);
}

QString Reg99(int numero)
{
    return Fecha(QStringLiteral("99") + Digitos(QString::number(numero), 10), numero);
}

// --- Document records ------------------------------------------------------------------------

void SomaItem(Somas &s, const Reg &item)
{
    ++s.itens;
    const QString tipo = txtSi(item, "ATIPOICMS").trimmed();
    if (tipo == QLatin1String("02")) {
        s.base02 += fxSi(item, "ABASEICMS");
        s.icms02 += fxSi(item, "AVRICMS");
    } else if (tipo == QLatin1String("03")) {
        s.base03 += fxSi(item, "ABASEICMS");
        s.icms03 += fxSi(item, "AVRICMS");
    } else if (tipo == QLatin1String("04")) {
        s.icms04 += fxSi(item, "AVRICMS");
    } else if (tipo == QLatin1String("07")) {
        s.icms07 += fxSi(item, "AVRICMS");
    }
    if (txtSi(item, "CODICMS").trimmed() == QLatin1String("02"))
        s.isento += fxSi(item, "QUANT") * fxSi(item, "VRLIQ");
}

void CompletaItem(Tipo t, Reg &it, int dec)
{
    auto poe = [&](const char *nome, Fixo v) { it.insert(QLatin1String(nome), QVariant::fromValue(v)); };
    // Both calculations give the same tax values; the item keeps them under the same names.
    auto poeValores = [&](const auto &v) {
        poe("NVRICMS", v.nVrIcms);
        poe("AVRICMS", v.aVrIcms);
        poe("IVRICMS", v.iVrIcms);
        poe("IVRIPI", v.iVrIpi);
        poe("OVRIPI", v.oVrIpi);
        poe("NVRIPI", v.nVrIpi);
    };
    if (t == Tipo::Recebido) {
        recebido::Item i;
        i.quant = fxSi(it, "QUANT");
        i.vrBruto = fxSi(it, "VRBRUTO");
        i.vrLiq = fxSi(it, "VRLIQ");
        i.nBase = fxSi(it, "NBASEICMS");
        i.nAliq = fxSi(it, "NICMS");
        i.aBase = fxSi(it, "ABASEICMS");
        i.aAliq = fxSi(it, "AICMS");
        i.iBase = fxSi(it, "IBASEICMS");
        i.iAliq = fxSi(it, "IICMS");
        i.baseIpi = fxSi(it, "BASEIPI");
        i.iIpi = fxSi(it, "IIPI");
        i.oIpi = fxSi(it, "OIPI");
        i.nIpi = fxSi(it, "NIPI");
        const recebido::ValoresItem v = recebido::CalculaItem(i, dec);
        poeValores(v);
    } else {
        df::Linha l;
        l.quant = fxSi(it, "QUANT");
        l.vrBruto = fxSi(it, "VRBRUTO");
        l.vrLiq = fxSi(it, "VRLIQ");
        l.nBase = fxSi(it, "NBASEICMS");
        l.nAliq = fxSi(it, "NICMS");
        l.aAgre = fxSi(it, "AICMSAGRE");
        l.aBase = fxSi(it, "ABASEICMS");
        l.aAliq = fxSi(it, "AICMS");
        l.iBase = fxSi(it, "IBASEICMS");
        l.iAliq = fxSi(it, "IICMS");
        l.baseIpi = fxSi(it, "BASEIPI");
        l.iIpi = fxSi(it, "IIPI");
        l.oIpi = fxSi(it, "OIPI");
        l.nIpi = fxSi(it, "NIPI");
        const df::ValoresLinha v = df::CalculaLinha(l, dec);
        poeValores(v);
    }
}

QString Reg40(Tipo t, const Reg &doc, const Reg &aidf, int numero)
{
    const bool rec = t == Tipo::Recebido;
    const QDate dataModelo = dtSi(doc, rec ? "DTENT" : "DTEMISSAO");
    const QString corpo =
        QStringLiteral("40") + Texto(txtSi(doc, "OPERACAO"), 2) + Texto(Modelo(txtSi(doc, "MODELO"), dataModelo), 2) + Brancos(6) +
        Digitos(rec ? txtSi(doc, "CODIGO") : txtSi(aidf, "FORMULARIO"), 10) + Digitos(semPontoSi(txtSi(doc, rec ? "CFOP" : "CFOP1")), 5) +
        Data(dtSi(doc, "DTEMISSAO")) + Data(dtSi(doc, rec ? "DTENT" : "DTSAIDA")) + QStringLiteral("0000") +
        QString::number(inteiroSi(doc, "FRETE") + 1).left(1) + QString::number(inteiroSi(doc, "FATURA") + 1).left(1) +
        Texto(Situacao(txtSi(doc, "SITUACAO")), 2) + Brancos(15) + (rec ? Zeros(11) : NumeroAIDF(aidf)) + Brancos(20) +
        QStringLiteral("00000");
    return Fecha(corpo, numero);
}

QString Reg60(Tipo t, const Reg &item, int ordem, const QString &operacao, const ConversaoUnid &conv, int numero)
{
    const QString op = operacao.trimmed();
    const bool codigos = op == QLatin1String("01") || op == QLatin1String("02");
    const Fixo quant = fxSi(item, "QUANT"), vrLiq = fxSi(item, "VRLIQ");
    const QString cst = t == Tipo::Emitido && op == QLatin1String("03") ? semAcentoSi(item, "CST") : QString();
    const QString corpo =
        QStringLiteral("60") + Digitos(QString::number(ordem), 4) + Texto(semAcentoSi(item, "CODPROD"), 30) + Decimal(quant, 4, 13) +
        Decimal(vrLiq, 4, 15) + Texto(semAcentoSi(item, "UNID"), 3) + Decimal(conv.quantidade(quant), 8, 17) +
        Decimal(conv.valorUnitario(vrLiq), 6, 15) +
        Digitos(semPontoSi(txtSi(item, "CFOP")), 5) + Texto(cst, 3) + Brancos(3) + Dinheiro(fxSi(item, "NBASEICMS")) +
        Dinheiro(fxSi(item, "NVRICMS")) + Dinheiro(fxSi(item, "ABASEICMS")) + Dinheiro(fxSi(item, "AVRICMS")) +
        Digitos(txtSi(item, "ATIPOICMS"), 2) + Dinheiro(fxSi(item, "IBASEICMS")) + Dinheiro(fxSi(item, "IVRICMS")) +
        Digitos(txtSi(item, "ITIPOICMS"), 2) + (codigos ? Digitos(txtSi(item, "CODICMS"), 2) : QStringLiteral("00")) +
        Dinheiro(fxSi(item, "BASEIPI")) + Dinheiro(fxSi(item, "IVRIPI")) + Dinheiro(fxSi(item, "OVRIPI")) +
        Dinheiro(fxSi(item, "NVRIPI")) + (codigos ? Digitos(txtSi(item, "CODIPI"), 2) : QStringLiteral("00")) + Brancos(15) +
        Decimal(fxSi(item, "VRBRUTO"), 4, 15);
    return Fecha(corpo, numero);
}

QString Reg62(Tipo t, const Reg &doc, int numero)
{
    const bool rec = t == Tipo::Recebido;
    const QString corpo = QStringLiteral("62") + Digitos(txtSi(doc, rec ? "CONDFORNEC" : "CONDCLIENTE"), 2) +
                          Texto(semMascaraSi(doc, "CNPJ_CPF"), 14) + Texto(semMascaraSi(doc, "CGF"), 20) +
                          Texto(semAcentoSi(doc, rec ? "FORNEC" : "CLIENTE"), 60) + Texto(txtSi(doc, "UF"), 2) + Zeros(14);
    return Fecha(corpo, numero);
}

QString Reg6602(const Reg &aidf, int numero)
{
    const QString corpo = QStringLiteral("6602") + Texto(semAcentoSi(aidf, "SERIE"), 3) + Texto(semAcentoSi(aidf, "SUBSERIE"), 3) +
                          Digitos(txtSi(aidf, "FORMULARIO"), 10);
    return Fecha(corpo, numero);
}

QString Reg67(Tipo t, const Reg &doc, const Reg &aidf, const Reg &empresa, int numero)
{
    const bool rec = t == Tipo::Recebido;
    QString ini = txtSi(doc, "REFDOCINI").trimmed(), fim = txtSi(doc, "REFDOCFIM").trimmed();
    if (ini.isEmpty() && fim.isEmpty())
        ini = fim = (rec ? txtSi(doc, "CODIGO") : txtSi(aidf, "FORMULARIO")).trimmed();
    else if (ini.isEmpty())
        ini = fim;
    else if (fim.isEmpty())
        fim = ini;
    const QDate dataModelo = dtSi(doc, rec ? "DTENT" : "DTEMISSAO");
    const QString corpo = QStringLiteral("67") + Texto(Modelo(txtSi(doc, "MODELO"), dataModelo), 2) + Brancos(6) +
                          Digitos(ini, 10) + Digitos(fim, 10) + Texto(rec ? semMascaraSi(doc, "CNPJ_CPF") : semMascaraSi(empresa, "CGF"), 20) +
                          (rec ? QStringLiteral("2") : QStringLiteral("1")) + Digitos(txtSi(doc, "REFMOTIVO"), 2) +
                          Texto(Situacao(txtSi(doc, "SITUACAO")), 2) + Zeros(13 * 5) + (rec ? Zeros(11) : NumeroAIDF(aidf)) +
                          Texto(semMascaraSi(doc, "REFOBS"), 100) + QStringLiteral("00") + Brancos(6) + Zeros(20);
    return Fecha(corpo, numero);
}

Fixo TotalDocumento(const Reg &doc, const Somas &s)
{
    Fixo total = fxSi(doc, "VALOR");
    if (inteiroSi(doc, "FRETE") == 1)
        total += fxSi(doc, "VRFRETE");
    total += fxSi(doc, "VROUTRAS");
    total -= fxSi(doc, "VRDESCONT");
    total += s.icms07;
    if (txtSi(doc, "OPERACAO").trimmed() == QLatin1String("03"))
        total += s.icms03;
    total += fxSi(doc, "NVRIPI");
    total += fxSi(doc, "VRSEGURO");
    return total;
}

QString Reg69(const Reg &doc, const Somas &s, Fixo vrOutros, int numero)
{
    const QString corpo = QStringLiteral("69") + Digitos(QString::number(s.itens), 4) + Dinheiro(fxSi(doc, "VALOR")) +
                          Dinheiro(fxSi(doc, "VRFRETE")) + Dinheiro(fxSi(doc, "VROUTRAS")) + Dinheiro(fxSi(doc, "VRDESCONT")) +
                          Dinheiro(TotalDocumento(doc, s)) + Dinheiro(s.icms07) + Dinheiro(fxSi(doc, "NBASEICMS")) +
                          Dinheiro(fxSi(doc, "NVRICMS")) + Dinheiro(s.isento.arredonda(2)) + Dinheiro(vrOutros) + Dinheiro(s.base02) +
                          Dinheiro(s.icms02) + Dinheiro(s.base03) + Dinheiro(s.icms03) + Dinheiro(s.icms04) +
                          Dinheiro(fxSi(doc, "IBASEICMS")) + Dinheiro(fxSi(doc, "IVRICMS")) + Dinheiro(fxSi(doc, "BASEIPI")) +
                          Dinheiro(fxSi(doc, "IVRIPI")) + Dinheiro(fxSi(doc, "OVRIPI")) + Dinheiro(fxSi(doc, "NVRIPI")) +
                          Dinheiro(fxSi(doc, "VRSEGURO"));
    return Fecha(corpo, numero);
}

QString Reg4104(const Reg &tr, int numero)
{
    const QString corpo = QStringLiteral("4104") + Texto(Modelo(txtSi(tr, "MODELO"), dtSi(tr, "DTENT")), 2) + Brancos(6) +
                          Digitos(txtSi(tr, "CODIGO"), 10) + Digitos(semPontoSi(txtSi(tr, "CFOP")), 5) + Data(dtSi(tr, "DTEMISSAO")) +
                          Data(dtSi(tr, "DTENT")) + QString::number(inteiroSi(tr, "FRETE") + 1).left(1) +
                          QString::number(inteiroSi(tr, "FATURA") + 1).left(1) + Texto(Situacao(txtSi(tr, "SITUACAO")), 2) +
                          Brancos(15) + Zeros(11);
    return Fecha(corpo, numero);
}

QString Reg6201(const Reg &tr, int numero)
{
    const QString corpo = QStringLiteral("6201") + Texto(semMascaraSi(tr, "CNPJ_CPF"), 14) + Texto(semMascaraSi(tr, "CGF"), 20) +
                          Texto(semAcentoSi(tr, "FORNEC"), 60) + Texto(txtSi(tr, "UF"), 2) + Zeros(14);
    return Fecha(corpo, numero);
}

QString Reg69Transporte(const Reg &tr, Fixo vrLiq, Fixo vrDescont, Fixo vrOutros, int numero)
{
    const QString corpo = QStringLiteral("69") + Zeros(4) + Dinheiro(vrLiq) + Zeros(26) + Dinheiro(vrDescont) +
                          Dinheiro(fxSi(tr, "VALOR") - vrDescont) + Zeros(13) + Dinheiro(fxSi(tr, "BASEICMS")) +
                          Dinheiro(fxSi(tr, "VRICMS")) + Zeros(13) + Dinheiro(vrOutros) + Zeros(13 * 12);
    return Fecha(corpo, numero);
}

QString Reg7004(const Reg &te, Fixo vrDescont, int numero)
{
    const QDate cont = dtSi(te, "DTCONT");
    const QString corpo = QStringLiteral("7004") + Brancos(6) + Digitos(txtSi(te, "CODIGO"), 10) +
                          TextoAntes(semMascaraSi(te, "TELNUM"), 12) + Digitos(semPontoSi(txtSi(te, "CFOP")), 5) +
                          Data(dtSi(te, "DTEMISSAO")) + Data(cont) + Data(dtSi(te, "DTVENC")) + Data(cont).left(6) + Brancos(3) +
                          QStringLiteral("01") + Texto(semMascaraSi(te, "CNPJ_CPF"), 20) + QStringLiteral("2") +
                          Texto(semAcentoSi(te, "FORNEC"), 60) + Texto(txtSi(te, "UF"), 2) + Dinheiro(fxSi(te, "VALOR")) + Zeros(13) +
                          Dinheiro(vrDescont) + Dinheiro(fxSi(te, "BASEICMS")) + Dinheiro(fxSi(te, "VRICMS"));
    return Fecha(corpo, numero);
}

QString Reg7600(const Reg &el, int numero)
{
    const QDate cont = dtSi(el, "DTCONT");
    const QString corpo = QStringLiteral("7600") + Brancos(6) + Digitos(txtSi(el, "CODIGO"), 10) + Digitos(txtSi(el, "CONTA"), 15) +
                          Digitos(semPontoSi(txtSi(el, "CFOP")), 5) + Data(dtSi(el, "DTEMISSAO")) + Data(cont) +
                          Data(dtSi(el, "DTVENC")) + Data(cont).left(6) + QStringLiteral("00201") +
                          Texto(semMascaraSi(el, "CNPJ_CPF"), 20) + QStringLiteral("2") + Texto(semAcentoSi(el, "FORNEC"), 60) +
                          Texto(txtSi(el, "UF"), 2) + Digitos(txtSi(el, "CONSUMO"), 10) + Dinheiro(fxSi(el, "VALOR")) +
                          Dinheiro(fxSi(el, "VRCONSUMO")) + Zeros(26) + Dinheiro(fxSi(el, "BASEICMS")) +
                          Dinheiro(fxSi(el, "VRICMS")) + Brancos(15) + Zeros(13);
    return Fecha(corpo, numero);
}

// --- The generation ----------------------------------------------------------------------------

void Periodo(Remessa r, const QDate &mes, QDate *ini, QDate *fim)
{
    const QDate dia1(mes.year(), mes.month(), 1);
    *ini = r == Remessa::SegundaQuinzena ? dia1.addDays(15) : dia1;
    *fim = r == Remessa::PrimeiraQuinzena ? dia1.addDays(14) : QDate(mes.year(), mes.month(), mes.daysInMonth());
}

int Passos(Remessa r, bool itens)
{
    return (r == Remessa::PrimeiraQuinzena ? 11 : 15) + (itens ? 3 : 0);
}

// Rows of a select with its columns named, by column name.
namespace {

// The row keys of "select <colunas>": "a.X" is named X, upper case.
QStringList nomesRegs(const QStringList &colunas)
{
    QStringList nomes;
    nomes.reserve(colunas.size());
    for (QString nome : colunas) {
        const int ponto = nome.indexOf(QLatin1Char('.'));
        if (ponto >= 0)
            nome = nome.mid(ponto + 1);
        nomes << nome.toUpper();
    }
    return nomes;
}

Reg regDe(const QStringList &nomes, const QVariantList &l)
{
    Reg r;
    r.reserve(nomes.size());
    for (int k = 0; k < nomes.size() && k < l.size(); ++k)
        r.insert(nomes.at(k), l.at(k));
    return r;
}

QString selectRegs(const QStringList &colunas, const QString &resto)
{
    return QStringLiteral("select ") + colunas.join(QStringLiteral(", ")) + QLatin1Char(' ') + resto;
}

} // namespace

std::vector<Reg> LeRegs(db::Conexao *cx, const QStringList &colunas, const QString &resto, const QVariantList &params)
{
    std::vector<Reg> regs;
    const QStringList nomes = nomesRegs(colunas);
    for (const QVariantList &l : cx->linhas(selectRegs(colunas, resto), params))
        regs.push_back(regDe(nomes, l));
    return regs;
}

const QStringList ColunasTransmissor{"IDENTIFIC", "TIPO", "RAZAOSOC", "CONTATO", "CARGO", "FONE", "FAX", "ENDER",
                                     "NUMERO", "COMP", "BAIRRO", "CEP", "CIDADE", "UF", "EMAIL"};
const QStringList ColunasContabilista{"IDENTIFIC", "TIPO", "CRC", "RAZAOSOC", "FONE", "FAX", "ENDER", "NUMERO",
                                      "COMP", "BAIRRO", "CEP", "CIDADE", "UF", "EMAIL"};
const QStringList ColunasEmpresa{"RAZAOSOC", "ENDER", "COMP", "BAIRRO", "CIDADE", "UF", "CEP", "CGF", "FONE", "FAX", "EMAIL"};
const QStringList ColunasSocd{"ECMERCDET", "ECSAIDANTRIB", "ECOUTROS", "ECBENSATIVO", "EDMERCREC", "EDOUTROS",
                              "CPRESUMIDO", "CINCETFISCAL", "CICMSANT", "CDIFALIQ", "CRESTIND", "CTRANSFERIDO",
                              "CICMSIMPDIF", "COUTROS", "CRESSSUBSTRIB", "DTRANFCRED", "DDIFALIQ", "DOUTROS"};
const QStringList ColunasItem{"CODPROD", "PROD", "UNID", "QUANT", "VRBRUTO", "VRLIQ", "CFOP", "CODICMS", "NBASEICMS",
                              "NICMS", "ABASEICMS", "AICMS", "ATIPOICMS", "IBASEICMS", "IICMS", "ITIPOICMS",
                              "CODIPI", "BASEIPI", "IIPI", "OIPI", "NIPI"};
const QStringList ColunasDoc{"CODIGO", "OPERACAO", "MODELO", "DTEMISSAO", "FATURA", "UF", "CNPJ_CPF", "CGF",
                             "NBASEICMS", "NVRICMS", "ABASEICMS", "AVRICMS", "IBASEICMS", "IVRICMS", "BASEIPI", "IVRIPI",
                             "OVRIPI", "NVRIPI", "VALOR", "VRDESCONT", "VROUTRAS", "VRFRETE", "VRSEGURO", "FRETE",
                             "SITUACAO", "REFMOTIVO", "REFOBS", "REFDOCINI", "REFDOCFIM"};

QString CodMunic(db::Conexao *cx, const Reg &r)
{
    const QVariant v = cx->valor(QStringLiteral("select Codigo from Munic where Cidade = ? and UF = ?"),
                                 {txtSi(r, "CIDADE"), txtSi(r, "UF")});
    return v.isValid() && !v.isNull() ? v.toString() : QStringLiteral("XXXXX");
}

Reg Primeiro(const std::vector<Reg> &v)
{
    return v.empty() ? Reg() : v.front();
}

ArquivoTemporario::ArquivoTemporario(const QString &pasta, const QString &nome)
    : m_troca(std::make_unique<arquivos::TrocaArquivos>(pasta)), m_nome(nome), m_destino(QDir(pasta).filePath(nome))
{
}

ArquivoTemporario::~ArquivoTemporario() = default;

bool ArquivoTemporario::abre()
{
    return m_troca->novo(m_nome);
}

void ArquivoTemporario::escreve(const QString &linha)
{
    QByteArray b = paraCp1252(linha);
    b += "\r\n";
    m_troca->escreve(b);
    ++m_linhas;
}

bool ArquivoTemporario::fecha()
{
    return m_troca->fecha();
}

QString ArquivoTemporario::erro() const
{
    return m_troca->erro();
}

bool Conclui(ArquivoTemporario &arq, saldo::Gerador g, Remessa r, const QDate &mes, db::Conexao *cx, QString *erro)
{
    arquivos::TrocaArquivos &troca = arq.troca();
    bool noLugar = false;
    auto poe = [&] {
        noLugar = troca.poeNoLugar();
        return noLugar;
    };
    saldo::Resultado s = saldo::Resultado::NadaAFazer;
    try {
        if (r == Remessa::PrimeiraQuinzena)
            poe();
        else
            s = saldo::ApuraEGrava(g, r == Remessa::Mes ? saldo::Remessa::Mes : saldo::Remessa::SegundaQuinzena, mes,
                                   nullptr, cx, poe);
    } catch (...) {
        // The carry was not stored: the old file comes back.
        if (noLugar)
            troca.desfaz();
        throw;
    }
    if (s == saldo::Resultado::Recusado || s == saldo::Resultado::Conflito) {
        erro->clear();   // told to the user
        return false;
    }
    if (!noLugar) {
        *erro = troca.erro() + QStringLiteral("\r\rO arquivo anterior e o saldo do ICMS do mês foram mantidos.");
        return false;
    }
    troca.confirma();
    return true;
}

QString MensagemSemFator(Tipo t, const Reg &doc, const Reg &item)
{
    return QStringLiteral("O produto %1 (unidade \"%2\") do %3 nº %4 não tem fator de conversão da unidade. "
                          "O arquivo não foi gerado.")
        .arg(txtSi(item, "CODPROD").trimmed(), txtSi(item, "UNID").trimmed(),
             t == Tipo::Recebido ? QStringLiteral("DF de entrada") : QStringLiteral("DF emitido"),
             txtSi(doc, "CODIGO").trimmed());
}

namespace {

struct ErroGeracao {
    QString texto;
};

} // namespace

Leitura::Leitura(db::Conexao *cx) : m_cx(cx), m_tr(std::make_unique<db::Transacao>(cx))
{
    m_tr->inicia();
}

Leitura::~Leitura()
{
    try {
        if (m_tr->ativa())
            m_tr->rollback();
    } catch (...) {
    }
}

std::vector<Reg> Leitura::regs(const QStringList &colunas, const QString &resto, const QVariantList &params)
{
    std::vector<Reg> regs;
    const QStringList nomes = nomesRegs(colunas);
    for (const QVariantList &l : m_cx->linhas(*m_tr, selectRegs(colunas, resto), params))
        regs.push_back(regDe(nomes, l));
    return regs;
}

void Leitura::percorre(const QStringList &colunas, const QString &resto, const QVariantList &params,
                       const std::function<void(const Reg &)> &comRegistro)
{
    const QStringList nomes = nomesRegs(colunas);
    m_cx->percorre(*m_tr, selectRegs(colunas, resto), params, [&](const QVariantList &l) {
        comRegistro(regDe(nomes, l));
        return true;
    });
}

int Leitura::conta(const QString &resto, const QVariantList &params)
{
    const auto l = m_cx->linhas(*m_tr, QStringLiteral("select count(*) ") + resto, params);
    return l.empty() || l.front().isEmpty() ? 0 : l.front().front().toInt();
}

namespace {

const QStringList ColunasProduto{"CODPROD", "PROD", "UNID", "CODICMS"};

QString recebidosPeriodo()
{
    return QStringLiteral("from MPDF where Flag <> 3 and DtEnt between ? and ?");
}

QString emitidosPeriodo(const QString &operacao)
{
    return QStringLiteral("from PADF where Flag <> 3 and DtEmissao between ? and ? ") + operacao;
}

} // namespace

int ContaRecebidos(Leitura &l, const QDate &ini, const QDate &fim)
{
    return l.conta(recebidosPeriodo(), {ini, fim});
}

int ContaEmitidos(Leitura &l, const QDate &ini, const QDate &fim, const QString &operacao)
{
    return l.conta(emitidosPeriodo(operacao), {ini, fim});
}

int PercorreRecebidos(Leitura &l, const QDate &ini, const QDate &fim, int dec, Partes partes,
                      const std::function<void(const Documento &)> &faz)
{
    QStringList colRec;
    if (partes == Partes::Produtos)
        colRec << "CODIGO" << "MODELO" << "CODFORNEC" << "ITEM";
    else
        colRec << ColunasDoc << "ATIPOICMS" << "CFOP" << "DTENT" << "CODFORNEC" << "FORNEC" << "CONDFORNEC" << "CODICMS"
               << "ITEM" << "DESCONT";
    int n = 0;
    l.percorre(colRec, recebidosPeriodo() + QStringLiteral(" order by Codigo, CNPJ_CPF, Modelo"), {ini, fim},
               [&](const Reg &r) {
                   Documento d{r, {}, {}};
                   if (partes != Partes::Cabecalho && txtSi(r, "ITEM").trimmed() == QLatin1String("Sim"))
                       d.itens = l.regs(partes == Partes::Produtos ? ColunasProduto : ColunasItem,
                                        QStringLiteral("from MPDFItem where Flag <> 3 and CodDF = ? and CodFornec = ? "
                                                       "and Modelo = ? order by Seq"),
                                        {txtSi(r, "CODIGO"), r.value(QStringLiteral("CODFORNEC")), txtSi(r, "MODELO")});
                   if (partes == Partes::Completo)
                       for (Reg &it : d.itens)
                           CompletaItem(Tipo::Recebido, it, dec);
                   ++n;
                   faz(d);
               });
    return n;
}

int PercorreEmitidos(Leitura &l, const QDate &ini, const QDate &fim, int dec, const QString &operacao, Partes partes,
                     const std::function<void(const Documento &)> &faz, const std::function<bool(const Reg &cab)> &escolhe)
{
    QStringList colEmi;
    if (partes == Partes::Produtos)
        colEmi << "CODIGO";
    else
        colEmi << ColunasDoc << "CFOP1" << "DTSAIDA" << "CLIENTE" << "CONDCLIENTE" << "DESCONT" << "SIMPLESCREDICMS"
               << "SIMPLESVRCREDICMS" << "SUFRAMA";
    QStringList colItemEmi = ColunasItem;
    colItemEmi << "CST" << "AICMSAGRE";
    int n = 0;
    l.percorre(colEmi, emitidosPeriodo(operacao) + QStringLiteral(" order by Codigo, CNPJ_CPF, Modelo"), {ini, fim},
               [&](const Reg &r) {
                   if (escolhe && !escolhe(r))
                       return;
                   Documento d{r, {}, {}};
                   if (partes != Partes::Produtos)
                       d.aidf = Primeiro(l.regs({"FORMULARIO", "SERIE", "SUBSERIE", "AIDFANO", "AIDFNUM", "AIDFSERIE", "AIDFSUBSE"},
                                                QStringLiteral("from AIDF where Flag <> 3 and CodDF = ?"), {txtSi(r, "CODIGO")}));
                   if (partes != Partes::Cabecalho)
                       d.itens = l.regs(partes == Partes::Produtos ? ColunasProduto : colItemEmi,
                                        QStringLiteral("from PADFItem where Flag <> 3 and CodDF = ? order by Seq"),
                                        {txtSi(r, "CODIGO")});
                   if (partes == Partes::Completo)
                       for (Reg &it : d.itens)
                           CompletaItem(Tipo::Emitido, it, dec);
                   ++n;
                   faz(d);
               });
    return n;
}

Fixo VrOutros(Tipo t, const Reg &c, const QString &regime, int dec, Fixo *vrLiqDF)
{
    if (t == Tipo::Recebido) {
        recebido::Totais tt;
        tt.valor = fxSi(c, "VALOR");
        tt.vrDescont = fxSi(c, "VRDESCONT");
        tt.nBase = fxSi(c, "NBASEICMS");
        tt.nVrIcms = fxSi(c, "NVRICMS");
        tt.aBase = fxSi(c, "ABASEICMS");
        tt.aVrIcms = fxSi(c, "AVRICMS");
        tt.iBase = fxSi(c, "IBASEICMS");
        tt.iVrIcms = fxSi(c, "IVRICMS");
        tt.baseIpi = fxSi(c, "BASEIPI");
        tt.iVrIpi = fxSi(c, "IVRIPI");
        tt.oVrIpi = fxSi(c, "OVRIPI");
        tt.nVrIpi = fxSi(c, "NVRIPI");
        tt.vrFrete = fxSi(c, "VRFRETE");
        tt.vrSeguro = fxSi(c, "VRSEGURO");
        tt.vrOutras = fxSi(c, "VROUTRAS");
        const recebido::Calculados calc = recebido::TotalizaDF(tt, regime, dec);
        if (vrLiqDF)
            *vrLiqDF = calc.vrLiqDF;
        return calc.vrOutros;
    }
    df::Cabecalho cb;
    cb.valor = fxSi(c, "VALOR");
    cb.vrDescont = fxSi(c, "VRDESCONT");
    cb.nBase = fxSi(c, "NBASEICMS");
    cb.nVrIcms = fxSi(c, "NVRICMS");
    cb.aBase = fxSi(c, "ABASEICMS");
    cb.aVrIcms = fxSi(c, "AVRICMS");
    cb.iBase = fxSi(c, "IBASEICMS");
    cb.iVrIcms = fxSi(c, "IVRICMS");
    cb.baseIpi = fxSi(c, "BASEIPI");
    cb.iVrIpi = fxSi(c, "IVRIPI");
    cb.oVrIpi = fxSi(c, "OVRIPI");
    cb.nVrIpi = fxSi(c, "NVRIPI");
    cb.vrFrete = fxSi(c, "VRFRETE");
    cb.vrSeguro = fxSi(c, "VRSEGURO");
    cb.vrOutras = fxSi(c, "VROUTRAS");
    cb.simplesCred = fxSi(c, "SIMPLESCREDICMS");
    cb.simplesVrCred = fxSi(c, "SIMPLESVRCREDICMS");
    cb.suframa = txtSi(c, "SUFRAMA");
    const df::CalculadosCabecalho calc = df::CalculaCabecalho(cb, dec, regime);
    if (vrLiqDF)
        *vrLiqDF = calc.vrLiqDF;
    return calc.vrOutros;
}

std::unique_ptr<ArquivoTemporario> AbreArquivo(Remessa r, const QString &pasta, const QString &nome, QString *destino,
                                               QString *erro)
{
    // The balance needs the fiscal unit: refuse before anything is written.
    if (r != Remessa::PrimeiraQuinzena && Controle::decimal(QStringLiteral("UFIRUF")) <= Fixo()) {
        *erro = QString::fromUtf8(saldo::MsgUfirZero);
        return nullptr;
    }
    const QDir dir(pasta);
    if (pasta.trimmed().isEmpty() || !dir.exists()) {
        *erro = QStringLiteral("Pasta de destino inválida.");
        return nullptr;
    }
    *destino = dir.filePath(nome);
    auto arq = std::make_unique<ArquivoTemporario>(pasta, nome);
    if (!arq->abre()) {
        *erro = arq->erro();
        return nullptr;
    }
    return arq;
}

namespace {

// One generation of the file: what every phase reads and writes, and the progress shown.
// Each phase writes its records in the file's order; a failure throws ErroGeracao.
class GeracaoSisif
{
public:
    GeracaoSisif(const Pedido &pedido, const Progresso &progresso, ArquivoTemporario &arq, const QDate &ini, const QDate &fim)
        : pedido_(pedido), progresso_(progresso), arq_(arq), ini_(ini), fim_(fim), cx_(FModule->conexao()),
          regime_(Controle::texto(QStringLiteral("DIEFRegime"))), dec_(Controle::inteiro(QStringLiteral("DFEDec")))
    {
    }

    db::Conexao *conexao() const { return cx_; }
    void proximoPasso()
    {
        ++passo_;
        avanca(0, 0);
    }

    // The transmitter, the company and the accountant; gives the company's record, which
    // later records name.
    Reg escreveCabecalho();
    // The documents of the period, each with its items (and AIDF row), are read one at a
    // time in one snapshot, taken here: once for the products, once for the documents.
    void contaDocumentos();
    void escreveProdutos();
    void escreveDocumentos(const Reg &empresa);
    void escreveContas();
    // The month's closing: other debits and credits and the balance.
    void escreveApuracao(const QDate &mes);

private:
    void avanca(int total, int feito)
    {
        if (progresso_)
            progresso_(passo_, total, feito);
    }
    // The unit factors, checked before the items are written.
    static ConversaoUnid fator(Tipo t, const Documento &d, const Reg &item)
    {
        const ConversaoUnid c = FModuleSif->ConversaoUnidade(txtSi(item, "UNID").trimmed());
        if (!c.valida)
            throw ErroGeracao{MensagemSemFator(t, d.cab, item)};
        return c;
    }
    void escreveDocumento(Tipo t, const Documento &d, const Reg &empresa);

    const Pedido &pedido_;
    const Progresso &progresso_;
    ArquivoTemporario &arq_;
    const QDate ini_, fim_;
    db::Conexao *cx_;
    const QString regime_;
    const int dec_;
    std::optional<Leitura> leitura_;
    int passo_ = 0;
    int nRecebidos_ = 0, nEmitidos_ = 0;
};

Reg GeracaoSisif::escreveCabecalho()
{
    const Reg transm = Primeiro(LeRegs(cx_, ColunasTransmissor, QStringLiteral("from Transmissor where Flag <> 3"), {}));
    const Reg contab = Primeiro(LeRegs(cx_, ColunasContabilista, QStringLiteral("from Contabilista where Flag <> 3"), {}));
    const Reg empresa = Primeiro(LeRegs(cx_, ColunasEmpresa, QStringLiteral("from Empresa"), {}));

    arq_.escreve(Reg10(transm, arq_.proxima()));
    proximoPasso();
    arq_.escreve(Reg11(transm, transm.isEmpty() ? QStringLiteral("XXXXX") : CodMunic(cx_, transm), arq_.proxima()));
    proximoPasso();
    arq_.escreve(Reg20(empresa, empresa.isEmpty() ? QStringLiteral("XXXXX") : CodMunic(cx_, empresa), ini_, fim_,
                       pedido_.finalidade, arq_.proxima()));
    proximoPasso();
    arq_.escreve(Reg21(contab, contab.isEmpty() ? QStringLiteral("XXXXX") : CodMunic(cx_, contab), arq_.proxima()));
    proximoPasso();
    return empresa;
}

void GeracaoSisif::contaDocumentos()
{
    leitura_.emplace(cx_);
    nRecebidos_ = ContaRecebidos(*leitura_, ini_, fim_);
    nEmitidos_ = ContaEmitidos(*leitura_, ini_, fim_, QString());
}

void GeracaoSisif::escreveProdutos()
{
    tabelasFiscais().CDSDFItem->esvazia();
    int feitoProd = 0;
    auto incluiProdutos = [&](int total) {
        return [&, total](const Documento &d) {
            for (const Reg &it : d.itens)
                if (!IncProdDFItem(txtSi(it, "CODPROD"), txtSi(it, "PROD"), FModuleSif->UnidPadrao(txtSi(it, "UNID").trimmed()),
                                   txtSi(it, "CODICMS").trimmed()))
                    throw ErroGeracao{QString()};   // the routine told why
            avanca(total, ++feitoProd);
        };
    };
    PercorreRecebidos(*leitura_, ini_, fim_, dec_, Partes::Produtos, incluiProdutos(nRecebidos_));
    proximoPasso();
    feitoProd = 0;
    PercorreEmitidos(*leitura_, ini_, fim_, dec_, QString(), Partes::Produtos, incluiProdutos(nEmitidos_));
    proximoPasso();
    db::TabelaMemoria &produtos = *tabelasFiscais().CDSDFItem;
    int feito = 0;
    for (produtos.first(); !produtos.eof(); produtos.next()) {
        arq_.escreve(Reg30(produtos.campo(QStringLiteral("CodProd")).asString(), produtos.campo(QStringLiteral("Prod")).asString(),
                           produtos.campo(QStringLiteral("Unid")).asString(), arq_.proxima()));
        avanca(produtos.recordCount(), ++feito);
    }
    proximoPasso();
}

void GeracaoSisif::escreveDocumento(Tipo t, const Documento &d, const Reg &empresa)
{
    const Reg &c = d.cab;
    const QString op = txtSi(c, "OPERACAO");
    arq_.escreve(Reg40(t, c, d.aidf, arq_.proxima()));
    Somas s;
    const bool semItens = t == Tipo::Recebido && txtSi(c, "ITEM").trimmed() != QLatin1String("Sim");
    if (semItens) {
        Reg cabecalho = c;
        cabecalho.remove(QStringLiteral("CODICMS"));
        SomaItem(s, cabecalho);
        s.itens = 0;
    } else {
        int n = 0;
        for (const Reg &it : d.itens) {
            SomaItem(s, it);
            ++n;
            if (pedido_.itens)
                arq_.escreve(Reg60(t, it, n, op, fator(t, d, it), arq_.proxima()));
        }
    }
    if (!operacaoEspecialSi(op))
        arq_.escreve(Reg62(t, c, arq_.proxima()));
    if (t == Tipo::Emitido)
        arq_.escreve(Reg6602(d.aidf, arq_.proxima()));
    if (!txtSi(c, "REFMOTIVO").trimmed().isEmpty())
        arq_.escreve(Reg67(t, c, d.aidf, empresa, arq_.proxima()));
    Fixo vrLiqDF;
    const Fixo vrOutros = VrOutros(t, c, regime_, dec_, &vrLiqDF);
    if (semItens && txtSi(c, "CODICMS").trimmed() == QLatin1String("02"))
        s.isento = vrLiqDF;
    arq_.escreve(Reg69(c, s, vrOutros, arq_.proxima()));
}

void GeracaoSisif::escreveDocumentos(const Reg &empresa)
{
    int feito = 0;
    PercorreRecebidos(*leitura_, ini_, fim_, dec_, Partes::Completo, [&](const Documento &d) {
        escreveDocumento(Tipo::Recebido, d, empresa);
        avanca(nRecebidos_, ++feito);
    });
    proximoPasso();
    feito = 0;
    PercorreEmitidos(*leitura_, ini_, fim_, dec_, QString(), Partes::Completo, [&](const Documento &d) {
        escreveDocumento(Tipo::Emitido, d, empresa);
        avanca(nEmitidos_, ++feito);
    });
    proximoPasso();
}

// Transport, telecommunication and electricity bills of the period.
void GeracaoSisif::escreveContas()
{
    const std::vector<Reg> transportes =
        LeRegs(cx_, {"CODIGO", "MODELO", "CFOP", "DTEMISSAO", "DTENT", "FRETE", "FATURA", "SITUACAO", "CNPJ_CPF", "CGF",
                     "FORNEC", "UF", "VALOR", "DESCONT", "BASEICMS", "VRICMS"},
               QStringLiteral("from Transp where Flag <> 3 and DtEnt between ? and ? order by Codigo, CNPJ_CPF"), {ini_, fim_});
    int feito = 0;
    for (const Reg &t : transportes) {
        const contas::Calculados c =
            contas::Calcula(contas::Conta::Transporte, fxSi(t, "VALOR"), fxSi(t, "DESCONT"), fxSi(t, "BASEICMS"), regime_);
        arq_.escreve(Reg4104(t, arq_.proxima()));
        arq_.escreve(Reg6201(t, arq_.proxima()));
        arq_.escreve(Reg69Transporte(t, c.vrLiq, c.vrDescont, c.vrOutros, arq_.proxima()));
        avanca(int(transportes.size()), ++feito);
    }
    proximoPasso();
    const std::vector<Reg> telecs =
        LeRegs(cx_, {"CODIGO", "TELNUM", "CFOP", "DTEMISSAO", "DTCONT", "DTVENC", "CNPJ_CPF", "FORNEC", "UF", "VALOR",
                     "DESCONT", "BASEICMS", "VRICMS"},
               QStringLiteral("from Telec where Flag <> 3 and DtCont between ? and ? order by Codigo, CNPJ_CPF"), {ini_, fim_});
    feito = 0;
    for (const Reg &t : telecs) {
        const contas::Calculados c =
            contas::Calcula(contas::Conta::Telecom, fxSi(t, "VALOR"), fxSi(t, "DESCONT"), fxSi(t, "BASEICMS"), regime_);
        arq_.escreve(Reg7004(t, c.vrDescont, arq_.proxima()));
        avanca(int(telecs.size()), ++feito);
    }
    proximoPasso();
    const std::vector<Reg> elets =
        LeRegs(cx_, {"CODIGO", "CONTA", "CFOP", "DTEMISSAO", "DTCONT", "DTVENC", "CNPJ_CPF", "FORNEC", "UF", "CONSUMO",
                     "VALOR", "VRCONSUMO", "BASEICMS", "VRICMS"},
               QStringLiteral("from Elet where Flag <> 3 and DtCont between ? and ? order by Codigo, CNPJ_CPF"), {ini_, fim_});
    feito = 0;
    for (const Reg &e : elets) {
        arq_.escreve(Reg7600(e, arq_.proxima()));
        avanca(int(elets.size()), ++feito);
    }
    proximoPasso();
}

void GeracaoSisif::escreveApuracao(const QDate &mes)
{
    arq_.escreve(Reg86(arq_.proxima()));
    proximoPasso();
    const Reg socd =
        Primeiro(LeRegs(cx_, ColunasSocd, QStringLiteral("from SOCD where Flag <> 3 and Periodo = ?"), {saldo::Periodo(mes)}));
    arq_.escreve(Reg87(socd, arq_.proxima()));
    proximoPasso();
    arq_.escreve(Reg88(socd, arq_.proxima()));
    proximoPasso();
    const saldo::Entradas e = saldo::LeEntradas(saldo::Gerador::SISIF, mes, cx_);
    const saldo::Apuracao a = saldo::Apura(e);
    const Fixo aTransportar = a.unidades >= Fixo(20) ? Fixo() : a.saldo;
    arq_.escreve(Reg90(a.condicao, a.saldo, e.creditoAnterior, aTransportar, arq_.proxima()));
    proximoPasso();
}

} // namespace

Resultado Gera(const Pedido &pedido, const Progresso &progresso)
{
    Resultado res;
    QDate ini, fim;
    Periodo(pedido.remessa, pedido.mes, &ini, &fim);
    const bool fechaMes = pedido.remessa != Remessa::PrimeiraQuinzena;
    QString destino;
    const std::unique_ptr<ArquivoTemporario> arquivo =
        AbreArquivo(pedido.remessa, pedido.pasta, QStringLiteral("SISIF.TXT"), &destino, &res.erro);
    if (!arquivo)
        return res;
    ArquivoTemporario &arq = *arquivo;
    GeracaoSisif g(pedido, progresso, arq, ini, fim);
    try {
        const Reg empresa = g.escreveCabecalho();
        g.contaDocumentos();
        if (pedido.itens)
            g.escreveProdutos();
        g.escreveDocumentos(empresa);
        g.escreveContas();
        const QDate mes(ini.year(), ini.month(), 1);
        if (fechaMes)
            g.escreveApuracao(mes);
        arq.escreve(Reg95(empresa, arq.proxima()));
        arq.escreve(Reg99(arq.proxima()));
        g.proximoPasso();
        if (!arq.fecha())
            throw ErroGeracao{arq.erro() + QStringLiteral("\r\rO arquivo anterior e o saldo do ICMS do mês foram mantidos.")};

        // The file is complete: it takes its name together with the month's carry.
        if (!Conclui(arq, saldo::Gerador::SISIF, pedido.remessa, mes, g.conexao(), &res.erro))
            return res;
        res.ok = true;
        res.arquivo = destino;
        res.linhas = arq.linhas();
        return res;
    } catch (const ErroGeracao &e) {
        res.erro = e.texto;
        return res;
    } catch (const arquivos::ErroGravacao &e) {
        // The disk refused a line: the temporary goes, the old file and the carry stay.
        res.erro = e.mensagem() + QStringLiteral("\r\rO arquivo anterior e o saldo do ICMS do mês foram mantidos.");
        return res;
    }
}

} // namespace vx::sisif
