#include "finance/rec_relatorio.h"

#include "core/usecundaria.h"

#include <algorithm>
#include <cstring>
#include <limits>

namespace vx::relrec {

namespace {

bool ehSim(const QString &t)
{
    return t.trimmed() == QLatin1String("Sim");
}

QString semTodos(const QString &t)
{
    return t.trimmed() == QLatin1String("Todos") ? QString() : t;
}

// The condition: range, date range, position, joined by "and", with "and " in front.
QString junta(const QString &faixa, const QString &datas, const QString &posicao)
{
    QStringList partes;
    for (const QString &p : {faixa, datas, posicao})
        if (!p.trimmed().isEmpty())
            partes << p.trimmed();
    return partes.isEmpty() ? QString() : QStringLiteral("and ") + partes.join(QStringLiteral(" and "));
}

} // namespace

QString AvisoRec(const FiltroRec &f)
{
    if (f.opcao == OpcaoRec::DtPgto && f.posicao != PosicaoRec::Todos && f.posicao != PosicaoRec::Pagos)
        return QStringLiteral("\"Relatório por Data da Baixa\" só pode ser pedido para \"Posição do Documento Todos ou Pagos\"");
    return QString();
}

namespace {

// vencimentos: a due-date condition in place of the filter's date range; ordem: the order
// in place of the report's; ordenado: false for no order at all.
QString selectRec(const FiltroRec &f, const QString &colunas, const QString &vencimentos = QString(),
                  const QString &ordem = QString(), bool ordenado = true)
{
    struct Op {
        const char *coluna;
        int tipo;
    };
    static const Op ops[] = {{"Codigo", 2}, {"Tipo", 3}, {"DtDoc", 0}, {"CodVend", 1}, {"Vend", 2},
                             {"CodCliente", 1}, {"Cliente", 2}, {"DtCad", 0}, {"DtPgto", 0}};
    const Op &op = ops[int(f.opcao)];
    const QString coluna = QString::fromLatin1(op.coluna);
    const QString faixa = FaixaSQL(coluna, semTodos(f.inicial), semTodos(f.final_), false, op.tipo);
    const QString datas = vencimentos.isEmpty() ? FaixaSQL(QStringLiteral("DtVenc"), f.dtInicial, f.dtFinal, false, 0)
                                                : vencimentos;
    QString pos;
    switch (f.posicao) {
    case PosicaoRec::Todos: break;
    case PosicaoRec::Aberto: pos = QStringLiteral("Baixa <> 'Sim'"); break;
    case PosicaoRec::Pagos: pos = QStringLiteral("Baixa = 'Sim'"); break;
    case PosicaoRec::PorConta: pos = QStringLiteral("Baixa <> 'Sim' and VrConta <> 0"); break;
    }
    QString sql = QStringLiteral("select ") + colunas + QStringLiteral(" from Rec where Flag <> 3");
    const QString cond = junta(faixa, datas, pos);
    if (!cond.isEmpty())
        sql += QLatin1Char(' ') + cond;
    if (!ordenado)
        return sql;
    if (!ordem.isEmpty())
        return sql + QStringLiteral(" order by ") + ordem;
    // Receivables alike in due date and the option's column print by code (the document's
    // number with its instalment, "007/1"), then document date: the engine leaves rows of
    // equal keys in whatever order its plan reads them, and a reprint must match the paper.
    // By code the due-date and code index gives the order (OrdemBlocoRec).
    if (f.opcao == OpcaoRec::Codigo)
        return sql + QStringLiteral(" order by DtVenc, Codigo");
    return sql + QStringLiteral(" order by DtVenc, ") + coluna + QStringLiteral(", Codigo, DtDoc");
}

// A date of the filter as its condition reads it; invalid when the input is empty.
QDate dataFiltro(const QString &t)
{
    if (RemoveMascara(t).isEmpty())
        return QDate();
    return QDate::fromString(FormataData(t, 1, 1), QStringLiteral("MM/dd/yyyy"));
}

} // namespace

QString SelectRec(const FiltroRec &f)
{
    return selectRec(f, QStringLiteral("*"));
}

bool OrdemBlocoNoPrograma(const FiltroRec &f)
{
    return f.opcao == OpcaoRec::Codigo;
}

QString SelectRecPCsVencimentos(const FiltroRec &f, bool semVencimento)
{
    // Only the columns the reports read: the engine copies every column of the derived
    // table twice (into it, then out of the join), and the other nine, the stamp among
    // them, took a fifth of the reading.
    // The receivables of the block, each joined to its payments as it comes, so that one
    // statement reads the block once.  The row's key tells the rows of one receivable from
    // those of the next, also when two of them share a code.  By due date and code the
    // engine would walk the due-date index, making the index key of every receivable again
    // (a third of its work on these rows): it reads the block's rows as they are stored
    // instead, and the program puts them in the index's order (OrdemBlocoRec).  Any other
    // order is sorted in the derived table, and the join keeps it.
    // Most receivables never had a payment on account: their mark (TEMPC, 0 only where no
    // payment has their code) gives them a null code to join by, which the engine answers
    // without reading the payments' index.  A condition on the mark beside the code in the
    // join would not spare that reading.
    const QString vencimentos = semVencimento ? QStringLiteral("DtVenc is null") : QStringLiteral("DtVenc between :VENCINI and :VENCFIM");
    const QString rec = selectRec(f, QLatin1String(ColunasRelatorioRec) + QStringLiteral(", Rec.RDB$DB_KEY as REC_CHAVE, "
                                                                                       "iif(Rec.TemPC = 0, null, Rec.Codigo) as REC_CODPC"),
                                  vencimentos, QString(), !OrdemBlocoNoPrograma(f));
    return QStringLiteral("select r.*, p.CodDoc as PC_CODDOC, p.Data as PC_DATA, p.Valor as PC_VALOR, "
                          "p.FormaPgto as PC_FORMAPGTO from (")
         + rec + QStringLiteral(") r left join RecPC p on (p.CodDoc = r.REC_CODPC and p.Flag <> 3)");
}

std::vector<int> OrdemBlocoRec(const std::vector<ChaveBlocoRec> &linhas)
{
    // Each row's day, its code without trailing spaces (as the due-date and code index
    // compares codes) and the first eight bytes of that code (zeros after a shorter one) as a
    // number: nearly every comparison ends there, and the whole code is compared only where
    // both are the same.  UTF-8's bytes go in the order of the characters' code points, and a
    // code that begins another comes first.
    struct Chave {
        qint64 dia;
        quint64 inicio;
        QByteArrayView codigo;
        int linha;
        bool temCodigo;
    };
    std::vector<Chave> chaves(linhas.size());
    for (size_t i = 0; i < linhas.size(); ++i) {
        const ChaveBlocoRec &l = linhas[i];
        Chave &c = chaves[i];
        c.dia = l.dia ? *l.dia : std::numeric_limits<qint64>::min();
        c.linha = int(i);
        c.temCodigo = l.codigo.has_value();
        c.inicio = 0;
        if (l.codigo) {
            c.codigo = *l.codigo;
            while (!c.codigo.isEmpty() && c.codigo.back() == ' ')
                c.codigo.chop(1);
            for (qsizetype k = 0; k < 8; ++k)
                c.inicio = (c.inicio << 8) | (k < c.codigo.size() ? quint8(c.codigo[k]) : 0u);
        }
    }
    std::stable_sort(chaves.begin(), chaves.end(), [](const Chave &a, const Chave &b) {
        if (a.dia != b.dia)
            return a.dia < b.dia;   // none before any day
        if (a.temCodigo != b.temCodigo)
            return !a.temCodigo;
        if (a.inicio != b.inicio)
            return a.inicio < b.inicio;
        const qsizetype n = std::min(a.codigo.size(), b.codigo.size());
        const int c = n > 0 ? std::memcmp(a.codigo.data(), b.codigo.data(), size_t(n)) : 0;
        return c != 0 ? c < 0 : a.codigo.size() < b.codigo.size();
    });
    std::vector<int> ordem(chaves.size());
    for (size_t i = 0; i < chaves.size(); ++i)
        ordem[i] = chaves[i].linha;
    return ordem;
}

QString SelectProximoVencimentoRec(const FiltroRec &f)
{
    return selectRec(f, QStringLiteral("first 1 DtVenc"), QStringLiteral("DtVenc between ? and ?"),
                     QStringLiteral("DtVenc"));
}

FaixaVencRec FaixaVencimentosRec(const FiltroRec &f)
{
    FaixaVencRec r;
    r.de = dataFiltro(f.dtInicial);
    r.ate = dataFiltro(f.dtFinal);
    r.semVencimento = RemoveMascara(f.dtInicial).isEmpty() && RemoveMascara(f.dtFinal).isEmpty();
    return r;
}

void SomaRec(TotaisRec &t, const LinhaRec &l)
{
    if (ehSim(l.baixa)) {
        t.pago += l.vrPgto;
    } else if (!l.vrConta.ehZero()) {
        t.porConta += l.vrConta;
        const Fixo resto = l.valor - l.vrConta;
        if (resto > Fixo())
            t.aberto += resto;
    } else {
        t.aberto += l.vrLiq;
    }
}

void FechaTotaisRec(TotaisRec &t)
{
    t.geral = t.aberto + t.pago + t.porConta;
}

TotaisRec TotalizaRec(const std::vector<LinhaRec> &linhas)
{
    TotaisRec t;
    for (const LinhaRec &l : linhas)
        SomaRec(t, l);
    FechaTotaisRec(t);
    return t;
}

QString AvisoRCh(const FiltroRCh &f)
{
    if (f.opcao == OpcaoRCh::DtRep && f.posicao != PosicaoRCh::Todos && f.posicao != PosicaoRCh::Repassado)
        return QStringLiteral("Relatório por data de repasse só pode ser feito com a posição do cheque igual \"Todos\" ou \"Repassado\"");
    return QString();
}

QString SelectRCh(const FiltroRCh &f)
{
    struct Op {
        const char *coluna;
        int tipo;
    };
    static const Op ops[] = {{"CodBanco", 2}, {"Cheque", 2}, {"CodVinc", 2}, {"DtCad", 0},  {"CodVend", 1}, {"Vend", 2},
                             {"CodCliente", 1}, {"Cliente", 2}, {"Titular", 2}, {"Fornec", 2}, {"DtRep", 0}};
    const Op &op = ops[int(f.opcao)];
    const QString coluna = QString::fromLatin1(op.coluna);
    const QString faixa = FaixaSQL(coluna, f.inicial, f.final_, false, op.tipo);
    const QString datas = FaixaSQL(QStringLiteral("Data"), f.dtInicial, f.dtFinal, false, 0);
    QString pos;
    switch (f.posicao) {
    case PosicaoRCh::Todos: break;
    case PosicaoRCh::Aberto: pos = QStringLiteral("Baixa <> 'Sim' and Devol <> 'Sim' and Rep <> 'Sim'"); break;
    case PosicaoRCh::Pagos: pos = QStringLiteral("Baixa = 'Sim' and Devol <> 'Sim' and Rep <> 'Sim'"); break;
    case PosicaoRCh::Devolvido: pos = QStringLiteral("Devol = 'Sim'"); break;
    case PosicaoRCh::Repassado: pos = QStringLiteral("Rep = 'Sim'"); break;
    }
    QString sql = QStringLiteral("select * from RCh where Flag <> 3");
    const QString cond = junta(faixa, datas, pos);
    if (!cond.isEmpty())
        sql += QLatin1Char(' ') + cond;
    if (f.opcao == OpcaoRCh::CodBanco)
        return sql + QStringLiteral(" order by Data, CodBanco, Cheque");
    if (f.opcao == OpcaoRCh::Cheque)
        return sql + QStringLiteral(" order by Data, Cheque, CodBanco");
    return sql + QStringLiteral(" order by Data, ") + coluna + QStringLiteral(", Cheque, CodBanco");
}

TotaisRCh TotalizaRCh(const std::vector<LinhaRCh> &linhas)
{
    TotaisRCh t;
    for (const LinhaRCh &l : linhas) {
        if (ehSim(l.baixa))
            t.pago += l.valor;
        else if (ehSim(l.devol))
            t.devolvido += l.valor;
        else if (ehSim(l.rep))
            t.repassado += l.valor;
        else
            t.aberto += l.valor;
    }
    t.geral = t.aberto + t.pago + t.devolvido + t.repassado;
    return t;
}

} // namespace vx::relrec
