#include "reporting/texto/imprimeprnlpt.h"

#include "core/arquivoini.h"
#include "core/controle.h"
#include "core/db/dataset.h"
#include "core/mensagens.h"
#include "core/modulos/tfmodule.h"
#include "core/usecundaria.h"
#include "reporting/texto/tplpt.h"

#include <QRegularExpression>

#include <cmath>

namespace vx {

namespace {

std::function<AmbienteLPT()> &fornecedorAmbiente()
{
    static std::function<AmbienteLPT()> f;
    return f;
}

bool ehBranco(const QString &s)
{
    for (QChar c : s)
        if (c != QLatin1Char(' '))
            return false;
    return true;
}

QString maiuscula(const QString &s)
{
    return s.toUpper();
}

// Blanks to the left only (the line text of an accumulated record after the first).
QString semBrancosEsquerda(const QString &s)
{
    int i = 0;
    while (i < s.size() && s.at(i) == QLatin1Char(' '))
        ++i;
    return s.mid(i);
}

double leNumero(const QString &texto)
{
    bool ok = false;
    const double v = LeReal(texto, &ok);
    if (!ok)
        throw ErroImpressao(QStringLiteral("'%1' não é um valor numérico válido").arg(texto));
    return v;
}

// The value formatted by the row's type (the rule of an item without condition, and of the
// placeholders of a chosen text).
QString formataPorTipo(const QString &texto, const QString &tipo, int prec)
{
    const QString t = tipo.toUpper();
    if ((t == QLatin1String("F") || t == QLatin1String("R")) && prec > 0 && !texto.isEmpty())
        return MotorPRNLPT::formataNumero(leNumero(texto), prec);
    if (t == QLatin1String("I") && !texto.isEmpty())
        return MotorPRNLPT::formataNumero(leNumero(texto), 0);
    return RemoveAcento(texto);
}

QString textoFonte(db::Conjunto &fonte, const QString &campo)
{
    return fonte.campo(campo).asString().trimmed();
}

// Modes of a line by CNBE: the width and the three commands sent.
int aplicaModo(TPLPT &p, const QString &cnbe)
{
    const QString m = cnbe.toUpper();
    if (m == QLatin1String("C")) {
        p.SendBoldOff();
        p.SendDoubleStrikeOff();
        p.SendCondensedOn();
        return 136;
    }
    if (m == QLatin1String("E")) {
        p.SendBoldOff();
        p.SendCondensedOff();
        p.SendDoubleStrikeOn();
        return 39;
    }
    if (m == QLatin1String("B")) {
        p.SendCondensedOff();
        p.SendDoubleStrikeOff();
        p.SendBoldOn();
        return 79;
    }
    p.SendBoldOff();
    p.SendDoubleStrikeOff();
    p.SendCondensedOff();
    return 79;
}

// Where an accumulated text longer than the width breaks: the 1-based position of the last
// blank within the width, 0 when there is none.
int ultimoBranco(const QString &texto, int largura)
{
    for (int k = largura; k >= 1; --k)
        if (texto.at(k - 1) == QLatin1Char(' '))
            return k;
    return 0;
}

// A printer command of the layout's section: when the section gives it, it replaces the
// printer's own and is sent at once.
struct ComandoLPT {
    const char *chave;
    QString TPLPT::*propriedade;
    void (TPLPT::*envia)();
};

// Sent in the order given: before and after a job the printer wants them in different orders.
void enviaComandos(TPLPT &p, const ArquivoIni &ini, const QString &secao, std::initializer_list<ComandoLPT> comandos)
{
    for (const ComandoLPT &e : comandos) {
        const QString v = ini.leTexto(secao, QString::fromLatin1(e.chave)).trimmed();
        if (!v.isEmpty()) {
            p.*(e.propriedade) = v;
            (p.*(e.envia))();
        }
    }
}

// A layout without rows: the user told (with mostraErro) and, when this is the document's
// last block, its job ended all the same, so that the next document does not land in this
// one's job.
void terminaSemLayout(TPLPT &p, bool mostraErro, const QString &nome, bool finaliza, bool ejeta)
{
    if (mostraErro)
        MsgErro(QStringLiteral("Impressão : ") + nome + QStringLiteral("\r")
                + QStringLiteral("Não localizado informações para essa listagem.") + QStringLiteral("\r\r")
                + QStringLiteral("Para maiores informações entre em contato com seu distribuidor."));
    if (finaliza && p.Printing) {
        try {
            p.EndPrint(ejeta);
        } catch (...) {
            p.Cancela();
            throw;
        }
    }
}

// The lines of one block for the records of a call: the line settings the block's rows
// give (width, alignment, print mode, whether records go side by side), kept from line to
// line and from record to record within the call, and the text accumulated when records
// go side by side.
class LinhasDoBloco
{
public:
    LinhasDoBloco(TPLPT &p, const std::vector<ItemLayout> &itens, const QString &bloco, db::Conjunto &fonte,
                  bool imprimeLinhaBranca)
        : p_(p), itens_(itens), bloco_(bloco), fonte_(fonte), imprimeLinhaBranca_(imprimeLinhaBranca)
    {
    }

    // The layout's lines for the source's current record.
    void imprimeRegistro()
    {
        size_t i = 0;
        while (i < itens_.size()) {
            const int lin = itens_[i].lin;
            size_t fim = i;
            while (fim < itens_.size() && itens_[fim].lin == lin)
                ++fim;
            QString linha = montaLinha(i, fim);
            i = fim;

            if (!imprimeLinhaBranca_ && ehBranco(linha))
                linha.clear();
            if (linha.isEmpty())
                continue;
            if (!acumula_) {
                escreveNaLinha(lin, linha);
                continue;
            }
            if (acumulaLinha(lin, linha))
                return;   // the rest of the layout is skipped for this record
        }
    }

    // The next record of the source is current.
    void proximoRegistro() { ++contador_; }

    // Everything accumulated is written, in lines of at most the width, broken at a blank
    // when there is one.
    void escreveAcumulado()
    {
        while (acumulado_.size() > largura_) {
            const int pos = ultimoBranco(acumulado_, largura_);
            if (pos > 0) {
                p_.WriteLine(largura_, acumulado_.left(pos - 1), alinhamento_);
                acumulado_ = semBrancosEsquerda(acumulado_.mid(pos));
            } else {
                p_.WriteLine(largura_, acumulado_.left(largura_), alinhamento_);
                acumulado_ = acumulado_.mid(largura_);
            }
        }
        if (!acumulado_.isEmpty())
            p_.WriteLine(largura_, acumulado_, alinhamento_);
        acumulado_.clear();
    }

private:
    // The text of the rows [i, fim) (one printed line) that belong to the block, each at its
    // column; the first row of the line, when it belongs to the block, sets the line
    // settings first (its print mode is sent to the printer).
    QString montaLinha(size_t i, size_t fim)
    {
        const ItemLayout &primeiro = itens_[i];
        if (primeiro.tabela.toUpper() == bloco_) {
            nlcol_ = primeiro.nlcol;
            nlqreg_ = primeiro.nlqreg;
            acumula_ = primeiro.newln.toUpper() == QLatin1String("N");
            const QString lcr = primeiro.lcr.toUpper();
            alinhamento_ = lcr == QLatin1String("C") ? 2 : lcr == QLatin1String("R") ? 1 : 0;
            largura_ = aplicaModo(p_, primeiro.cnbe);
        }
        QString linha;
        for (size_t k = i; k < fim; ++k) {
            const ItemLayout &item = itens_[k];
            if (item.tabela.toUpper() != bloco_)
                continue;
            const QString valor = MotorPRNLPT::valorItem(item, fonte_);
            if (linha.size() < item.col)
                linha += QString(item.col - int(linha.size()), QLatin1Char(' '));
            linha += valor;
        }
        return linha;
    }

    // A line of its own, at the layout's line (the printer moved down to it).
    void escreveNaLinha(int lin, const QString &linha)
    {
        if (lin > p_.LineCount) {
            for (int n = lin - p_.LineCount; n > 0; --n)
                p_.NewLine();
        }
        p_.WriteLine(largura_, linha.left(largura_), alinhamento_);
    }

    // The records side by side: the line joins the accumulated text, whose full lines go
    // out.  True when the block's number of records per line is reached (the accumulated
    // text then written and the count started again).
    bool acumulaLinha(int lin, const QString &linha)
    {
        if (!acumuladoPosicionado_) {
            acumuladoPosicionado_ = true;
            if (lin >= p_.LineCount)
                for (int n = lin - p_.LineCount + 1; n > 0; --n)
                    p_.NewLine();
        }
        if (!acumulado_.isEmpty())
            acumulado_ += QString(qMax(nlcol_, 1), QLatin1Char(' ')) + semBrancosEsquerda(linha);
        else
            acumulado_ += linha;
        if (acumulado_.size() > largura_) {
            const int pos = ultimoBranco(acumulado_, largura_);
            if (pos > 0) {
                p_.WriteLine(largura_, acumulado_.left(pos - 1), alinhamento_);
                // The rest is kept whole: it goes out with the next lines.
                acumulado_ = semBrancosEsquerda(acumulado_.mid(pos));
            }
        }
        if (nlqreg_ > 0 && contador_ >= nlqreg_) {
            contador_ = 0;
            escreveAcumulado();
            return true;
        }
        return false;
    }

    TPLPT &p_;
    const std::vector<ItemLayout> &itens_;
    const QString bloco_;
    db::Conjunto &fonte_;
    const bool imprimeLinhaBranca_;

    int largura_ = 79;
    int alinhamento_ = 0;
    bool acumula_ = false;
    int nlcol_ = 0;
    int nlqreg_ = 0;
    QString acumulado_;
    bool acumuladoPosicionado_ = false;
    int contador_ = 1;
};

} // namespace

// ---------------------------------------------------------------------------------------

AmbienteLPT AmbienteLPTPrograma()
{
    AmbienteLPT a;
    a.layouts = FModule ? FModule->IBDSPRNLPT : nullptr;
    if (FModule) {
        a.empresa = Controle::TextoDoControle(QStringLiteral("EMPRESA"));
        a.portaPadrao = Controle::TextoDoControle(QStringLiteral("PRNLPT"));
    }
    a.impressora = &PRNLPT();
    a.arquivoIni = ArquivoIniPrograma();
    return a;
}

void InstalaAmbienteLPT(std::function<AmbienteLPT()> fornecedor)
{
    fornecedorAmbiente() = std::move(fornecedor);
}

AmbienteLPT AmbienteLPTAtual()
{
    if (fornecedorAmbiente())
        return fornecedorAmbiente()();
    return AmbienteLPTPrograma();
}

bool ImprimePRNLPT(db::Conjunto &DataSet, const QString &Bloco, const QString &Impressao,
                   bool MostraErro, bool ImprimeLinhaBranca, const QString &Condicao,
                   const QString &TabelaLayout, const QString &Porta, bool EjetaPagina,
                   bool Finaliza, bool TodosRegistros)
{
    MotorPRNLPT motor(AmbienteLPTAtual());
    return motor.imprime(DataSet, Bloco, Impressao, MostraErro, ImprimeLinhaBranca, Condicao,
                         TabelaLayout, Porta, EjetaPagina, Finaliza, TodosRegistros);
}

// ---------------------------------------------------------------------------------------

QString MotorPRNLPT::formataNumero(double valor, int decimais)
{
    QString s;
    if (decimais <= 0) {
        const double r = std::round(valor);   // halves away from zero
        s = QString::number(std::fabs(r), 'f', 0);
        if (r < 0)
            s.prepend(QLatin1Char('-'));
    } else {
        s = FormataValor(decimais, valor);
    }
    QString sinal;
    if (s.startsWith(QLatin1Char('-'))) {
        sinal = QStringLiteral("-");
        s.remove(0, 1);
    }
    int virgula = int(s.indexOf(QLatin1Char(',')));
    if (virgula < 0)
        virgula = int(s.size());
    for (int i = virgula - 3; i > 0; i -= 3)
        s.insert(i, QLatin1Char('.'));
    return sinal + s;
}

QString MotorPRNLPT::valorItem(const ItemLayout &item, db::Conjunto &fonte)
{
    const bool literal = item.tipo.toUpper() == QLatin1String("V");
    const QString base = literal ? item.campo.trimmed() : textoFonte(fonte, item.campo);
    const QString condicao = item.condic.trimmed();
    QString valor;

    if (!condicao.isEmpty() && condicao.contains(QLatin1String("ReplicarChar("), Qt::CaseInsensitive)) {
        // The digits of the condition (its last character aside), in order.
        QString digitos;
        for (int i = 0; i + 1 < condicao.size(); ++i)
            if (condicao.at(i).isDigit() && condicao.at(i).unicode() < 128)
                digitos.append(condicao.at(i));
        bool ok = false;
        const int n = digitos.toInt(&ok);
        if (!ok)
            throw ErroImpressao(QStringLiteral("'%1' não é um valor inteiro válido").arg(digitos));
        valor = ReplicaTexto(base, n);
    } else if (!condicao.isEmpty()) {
        // compare;then;else — separators sought among the characters before the last one.
        const int n = int(condicao.size());
        const QString busca = condicao.left(n - 1);
        const int f = int(busca.indexOf(QLatin1Char(';'))) + 1;          // 1-based, 0: none
        int s = f > 0 ? int(busca.lastIndexOf(QLatin1Char(';'))) + 1 : 0;
        if (s <= f)
            s = n;
        const QString compara = f > 0 ? condicao.left(f - 1) : QString();
        QString entao = condicao.mid(f, s - f).trimmed();
        QString senao = condicao.mid(s).trimmed();
        if (entao.endsWith(QLatin1Char(';')))
            entao.chop(1);
        if (senao.endsWith(QLatin1Char(';')))
            senao.chop(1);
        valor = base == compara ? entao : senao;

        // Placeholders "::FIELD::", replaced once each from left to right; the field's own
        // text is never searched again, so a text holding "::" cannot make this loop, and
        // an opening marker without its closing one stays as it is.
        int de = 0;
        for (;;) {
            const int i = int(valor.indexOf(QLatin1String("::"), de));
            if (i < 0)
                break;
            const int j = int(valor.indexOf(QLatin1String("::"), i + 2));
            if (j < 0)
                break;
            const QString nome = valor.mid(i + 2, j - i - 2);
            const QString troca = formataPorTipo(textoFonte(fonte, nome), item.tipo, item.prec);
            valor.replace(i, j + 2 - i, troca);
            de = i + int(troca.size());
        }
    } else {
        valor = formataPorTipo(base, item.tipo, item.prec);
    }

    if (item.tam > 0) {
        const int l = int(valor.size());
        valor = valor.left(item.tam).trimmed();
        const QString alinha = item.clcr.toUpper();
        int brancos = 0;
        if (alinha == QLatin1String("C") && l != item.tam)
            brancos = (item.tam - l) / 2;
        else if (alinha == QLatin1String("R"))
            brancos = item.tam - l;
        if (brancos > 0)
            valor.prepend(QString(brancos, QLatin1Char(' ')));
    }
    return valor;
}

std::vector<ItemLayout> MotorPRNLPT::leLayout(const QString &tabela, const QString &nome,
                                              const QString &condicao, const QString &empresa)
{
    db::DataSet *ds = m_amb.layouts;
    if (!ds)
        throw ErroImpressao(QStringLiteral("Tabela de layouts de impressão indisponível"));
    QStringList sql;
    sql << QStringLiteral("select * from ") + tabela
        << QStringLiteral("where upper(Impressao) = :IMPRESSAO")
        << QStringLiteral("and upper(Empresa) = :EMPRESA");
    if (!condicao.isEmpty())
        sql << condicao;
    sql << QStringLiteral("order by Lin, Col");
    ds->close();
    ds->setSql(sql);
    ds->limpaParametros();
    ds->setParametro(QStringLiteral("IMPRESSAO"), maiuscula(nome));
    ds->setParametro(QStringLiteral("EMPRESA"), maiuscula(empresa));
    ds->open();

    auto texto = [ds](const char *c) {
        db::Campo *f = ds->procuraCampo(QString::fromLatin1(c));
        return f ? f->asString() : QString();
    };
    auto inteiro = [ds](const char *c) {
        db::Campo *f = ds->procuraCampo(QString::fromLatin1(c));
        return f && !f->isNull() ? f->asInteger() : 0;
    };
    std::vector<ItemLayout> itens;
    for (ds->first(); !ds->eof(); ds->next()) {
        ItemLayout i;
        i.tabela = texto("TABELA");
        i.campo = texto("CAMPO");
        i.tipo = texto("TIPO");
        i.condic = texto("CONDIC");
        i.clcr = texto("CLCR");
        i.lcr = texto("LCR");
        i.cnbe = texto("CNBE");
        i.newln = texto("NEWLN");
        i.tam = inteiro("TAM");
        i.prec = inteiro("PREC");
        i.lin = inteiro("LIN");
        i.col = inteiro("COL");
        i.nlcol = inteiro("NLCOL");
        i.nlqreg = inteiro("NLQREG");
        itens.push_back(i);
    }
    ds->close();
    return itens;
}

void MotorPRNLPT::abreJob(const QString &porta, const QString &secaoAntes)
{
    TPLPT &p = *m_amb.impressora;
    const ArquivoIni ini(m_amb.arquivoIni);
    auto chave = [&](const char *k) { return ini.leTexto(secaoAntes, QString::fromLatin1(k)).trimmed(); };

    if (!porta.trimmed().isEmpty()) {
        p.Port = porta.trimmed();
    } else {
        const QString configurada = chave("PORT");
        p.Port = configurada.isEmpty() ? m_amb.portaPadrao.trimmed() : configurada;
    }

    const struct {
        const char *chave;
        QString TPLPT::*propriedade;
    } trocas[] = {
        {"PRINT_BEGIN", &TPLPT::PrintBegin},         {"PRINT_END", &TPLPT::PrintEnd},
        {"EJECT_PAGE", &TPLPT::EjectPage},           {"BOLD_ON", &TPLPT::BoldOn},
        {"BOLD_OFF", &TPLPT::BoldOff},               {"ITALIC_ON", &TPLPT::ItalicOn},
        {"ITALIC_OFF", &TPLPT::ItalicOff},           {"CONDENSED_ON", &TPLPT::CondensedOn},
        {"CONDENSED_OFF", &TPLPT::CondensedOff},     {"DOUBLE_STRIKE_ON", &TPLPT::DoubleStrikeOn},
        {"DOUBLE_STRIKE_OFF", &TPLPT::DoubleStrikeOff}, {"UNDER_LINE_ON", &TPLPT::UnderlineOn},
        {"UNDER_LINE_OFF", &TPLPT::UnderlineOff},
    };
    for (const auto &t : trocas) {
        const QString v = chave(t.chave);
        if (!v.isEmpty())
            p.*(t.propriedade) = v;
    }

    enviaComandos(p, ini, secaoAntes, {
        {"UNIDIR_ON", &TPLPT::UnidirOn, &TPLPT::SendUnidirOn},
        {"UNIDIR_OFF", &TPLPT::UnidirOff, &TPLPT::SendUnidirOff},
        {"END_PAPER_ON", &TPLPT::EndPaperOn, &TPLPT::SendEndPaperOn},
        {"END_PAPER_OFF", &TPLPT::EndPaperOff, &TPLPT::SendEndPaperOff},
        {"HEIGHT_LINE", &TPLPT::HeightLine, &TPLPT::SendHeightLine},
        {"HEIGHT_PAGE_LINE", &TPLPT::HeightPageLine, &TPLPT::SendHeightPageLine},
    });
}

void MotorPRNLPT::fechaJob(bool ejeta, const QString &secaoDepois)
{
    TPLPT &p = *m_amb.impressora;
    const ArquivoIni ini(m_amb.arquivoIni);
    auto chave = [&](const char *k) { return ini.leTexto(secaoDepois, QString::fromLatin1(k)).trimmed(); };

    if (ejeta) {
        const QString prop1 = chave("HEIGHT_PAGE_PROP1");
        if (!prop1.isEmpty()) {
            const int prop2 = ini.leInteiro(secaoDepois, QStringLiteral("HEIGHT_PAGE_PROP2"), 0);
            p.HeightPageLine = prop1 + QLatin1Char('#') + QString::number(prop2);
            p.SendHeightPageLine();
        }
        p.NewPage();
    }
    enviaComandos(p, ini, secaoDepois, {
        {"UNIDIR_ON", &TPLPT::UnidirOn, &TPLPT::SendUnidirOn},
        {"UNIDIR_OFF", &TPLPT::UnidirOff, &TPLPT::SendUnidirOff},
        {"END_PAPER_ON", &TPLPT::EndPaperOn, &TPLPT::SendEndPaperOn},
        {"END_PAPER_OFF", &TPLPT::EndPaperOff, &TPLPT::SendEndPaperOff},
        {"HEIGHT_PAGE_LINE", &TPLPT::HeightPageLine, &TPLPT::SendHeightPageLine},
        {"HEIGHT_LINE", &TPLPT::HeightLine, &TPLPT::SendHeightLine},
    });
    p.EndPrint(false);
}

bool MotorPRNLPT::imprime(db::Conjunto &DataSet, const QString &Bloco, const QString &Impressao,
                          bool MostraErro, bool ImprimeLinhaBranca, const QString &Condicao,
                          const QString &TabelaLayout, const QString &Porta, bool EjetaPagina,
                          bool Finaliza, bool TodosRegistros)
{
    if (!m_amb.impressora)
        throw ErroImpressao(QStringLiteral("Impressora de texto indisponível"));
    TPLPT &p = *m_amb.impressora;

    const QString tabela = TabelaLayout.trimmed().isEmpty() ? QStringLiteral("PRNLPT") : TabelaLayout.trimmed();
    static const QRegularExpression reTabela(QStringLiteral("^[A-Za-z_][A-Za-z0-9_$]*$"));
    if (!reTabela.match(tabela).hasMatch())
        throw ErroImpressao(QStringLiteral("Tabela de layout inválida: %1").arg(tabela));
    const QString condicao = Condicao.trimmed().isEmpty() ? QString() : QStringLiteral("and ") + Condicao;
    const QString secaoAntes = QStringLiteral("BEFORE_") + Impressao.toUpper();
    const QString secaoDepois = QStringLiteral("AFTER_") + Impressao.toUpper();

    std::vector<ItemLayout> itens;
    QString sufixo;
    try {
        const QString local = ArquivoIni(m_amb.arquivoIni).leTexto(secaoAntes, QStringLiteral("PRINTLOCAL")).trimmed();
        if (!local.isEmpty())
            sufixo = QStringLiteral("_L_") + local;
        itens = leLayout(tabela, Impressao + sufixo, condicao, m_amb.empresa);
        if (itens.empty())
            itens = leLayout(tabela, Impressao + sufixo, condicao, QStringLiteral("ALL"));
    } catch (...) {
        // A later block of a document that cannot be read ends the document's job.
        if (p.Printing)
            p.Cancela();
        throw;
    }
    if (itens.empty()) {
        terminaSemLayout(p, MostraErro, Impressao + sufixo, Finaliza, EjetaPagina);
        return false;
    }

    try {
        if (!p.Printing)
            abreJob(Porta, secaoAntes);
        LinhasDoBloco linhas(p, itens, Bloco.toUpper(), DataSet, ImprimeLinhaBranca);
        if (TodosRegistros)
            DataSet.first();
        while (!DataSet.eof()) {
            linhas.imprimeRegistro();
            if (!TodosRegistros)
                break;
            DataSet.next();
            linhas.proximoRegistro();
        }
        // Whatever is still accumulated is written before the call ends.
        linhas.escreveAcumulado();

        if (Finaliza)
            fechaJob(EjetaPagina, secaoDepois);
    } catch (...) {
        p.Cancela();
        throw;
    }
    return true;
}

} // namespace vx
