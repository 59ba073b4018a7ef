// Reconfirmation of a day's settlements and clearings: other users' marks hidden, ticking
// and unticking, only the mark written (by whole key, with the stamp guard), and the
// receivable and cheque report selects and totals.

#include "finance/rec_reconf.h"
#include "finance/rec_relatorio.h"

#include "finance/financeiro_regras.h"
#include "sales/test_vendas_comum.h"

namespace vx::reconf {
namespace {

// The settlement day most lists are asked for. It differs from the 16 May that rec() puts in a
// seeded mark and from the 17 May passed when confirming, so a date read back tells which step
// wrote it.
const QDate Dia(2024, 5, 15);

// Each test seeds rows, takes the list as one user sees it, flips reconf in the returned lines and
// hands the same lines to ConfirmaReconf. The columns are then read back from the database, so the
// checks do not depend on what the list itself claims.
class Reconf : public teste::Vendas {
protected:
    // The payment date decides the state: a null dtPgto gives an open row (Baixa "Não"), any other
    // a settled one. A null user leaves both mark columns null, otherwise both are filled. DtDoc
    // is a parameter because the same code may exist under two document dates.
    void rec(const QString &codigo, const QDate &dtDoc, const QVariant &dtPgto, const QVariant &user = QVariant())
    {
        insere(QStringLiteral("REC"),
               {"CODIGO", "TIPO", "DTDOC", "CLIENTE", "DTVENC", "VALOR", "VRLIQ", "VRPGTO", "DTPGTO", "BAIXA", "DTRECONF",
                "USERRECONF", "UDHUM", "FLAG"},
               {codigo, "Boleto", dtDoc, "CLIENTE", dtDoc, "100", "100", "100", dtPgto, dtPgto.isNull() ? "Não" : "Sim",
                user.isNull() ? QVariant() : QVariant(QDate(2024, 5, 16)), user, "S-" + codigo, 1});
    }
    // Inserts a cheque that counts as cleared whatever dates are given; comp1 and comp2 go to the
    // two clearing date columns, and a null leaves that clearing out. DATA stays at 1 May, which
    // the report test at the end depends on.
    void cheque(const QString &numero, const QVariant &comp1, const QVariant &comp2)
    {
        insere(QStringLiteral("RCH"), {"CODBANCO", "CONTA", "CHEQUE", "DATA", "VALOR", "DTCOMP1", "DTCOMP2", "BAIXA", "DEVOL", "REP", "UDHUM", "FLAG"},
               {"001", "C1", numero, QDate(2024, 5, 1), "50", comp1, comp2, "Sim", "Não", "Não", "S-" + numero, 1});
    }
    // Folds the tick into the text, so one comparison checks which rows came, in what order and
    // with what tick: an unticked A gives "A", a ticked B gives "B*".
    static QStringList codigos(const std::vector<LinhaReconf> &l, const char *col = "CODIGO")
    {
        QStringList r;
        for (const LinhaReconf &x : l)
            r << x.colunas.value(QString::fromLatin1(col)).toString() + (x.reconf ? "*" : "");
        return r;
    }
    const QString eu = UsuarioReconf(QStringLiteral("teste"));
    const QString outro = UsuarioReconf(QStringLiteral("OUTRO"));
};

// Five rows, each for one rule of the list: A unmarked, B marked by this user, C marked by
// another, D settled a day earlier and E still open.
TEST_F(Reconf, ListaEscondeMarcasDeOutrosEAlternaAsProprias)
{
    rec("A", QDate(2024, 5, 1), Dia);
    rec("B", QDate(2024, 5, 1), Dia, eu);
    rec("C", QDate(2024, 5, 1), Dia, outro);
    rec("D", QDate(2024, 5, 1), QDate(2024, 5, 14));
    // A null that still carries the QDate type: isNull() holds, so rec() stores the row as open.
    rec("E", QDate(2024, 5, 1), QVariant(QMetaType::fromType<QDate>()));
    // The mark was built from "teste" in lower case and equals the one for "TESTE", so the case in
    // which the name is given does not change it.
    EXPECT_EQ(eu, Cripto("C", "TESTE", QString(ChaveUsuario)));

    std::vector<LinhaReconf> l = ListaReconf(Tipo::Recebimento, Dia, eu);
    // C is left out for its foreign mark, D for its date and E for having no payment date. B comes
    // already ticked because the mark it holds is this user's.
    EXPECT_EQ(codigos(l), (QStringList{"A", "B*"}));
    EXPECT_TRUE(ListaReconf(Tipo::Recebimento, QDate(2030, 1, 1), eu).empty());

    // Toggle both and confirm.
    for (LinhaReconf &x : l)
        x.reconf = !x.reconf;
    // The returned vector holds the lines that could not be written, so empty means both changes
    // went in: A gains the mark and B loses it.
    EXPECT_TRUE(ConfirmaReconf(Tipo::Recebimento, l, eu, QDate(2024, 5, 17)).empty());
    EXPECT_EQ(valorNoBanco("select DtReconf from Rec where Codigo = 'A'").toDate(), QDate(2024, 5, 17));
    EXPECT_EQ(valorNoBanco("select UserReconf from Rec where Codigo = 'A'").toString(), eu);
    // Unticking sets both columns back to null; a date without a user, or the reverse, would be
    // half a mark.
    EXPECT_TRUE(valorNoBanco("select UserReconf from Rec where Codigo = 'B'").isNull());
    EXPECT_TRUE(valorNoBanco("select DtReconf from Rec where Codigo = 'B'").isNull());
    // The stamp is the one the row had: only the mark was written.
    EXPECT_EQ(valorNoBanco("select UDHUM from Rec where Codigo = 'A'").toString(), QStringLiteral("S-A"));
    // Another user's mark stays.
    EXPECT_EQ(valorNoBanco("select UserReconf from Rec where Codigo = 'C'").toString(), outro);

    // Confirming with nothing ticked clears the user's own marks.
    l = ListaReconf(Tipo::Recebimento, Dia, eu);
    // A fresh list shows the ticks swapped, so the written mark is recognised as the user's own
    // when read again.
    EXPECT_EQ(codigos(l), (QStringList{"A*", "B"}));
    for (LinhaReconf &x : l)
        x.reconf = false;
    EXPECT_TRUE(ConfirmaReconf(Tipo::Recebimento, l, eu, QDate(2024, 5, 17)).empty());
    // The count is by this user's mark, so C, which carries the other one, does not disturb the
    // zero.
    EXPECT_EQ(valorNoBanco("select count(*) from Rec where UserReconf = ?", {eu}).toInt(), 0);
}

// Confirms three ticked lines of which only A is still as listed, to show that each line is judged
// on its own and that a refused one does not hold back the others.
TEST_F(Reconf, SoAMarcaEscritaNaLinhaListadaEIntacta)
{
    rec("A", QDate(2024, 5, 1), Dia);
    rec("A", QDate(2024, 4, 1), QVariant(QMetaType::fromType<QDate>()));   // same code, another key
    rec("B", QDate(2024, 5, 1), Dia);
    rec("G", QDate(2024, 5, 1), Dia);
    std::vector<LinhaReconf> l = ListaReconf(Tipo::Recebimento, Dia, eu);
    // A appears once, since its April namesake has no payment date. That namesake would still be
    // hit by an update that looked at the code alone.
    ASSERT_EQ(codigos(l), (QStringList{"A", "B", "G"}));
    for (LinhaReconf &x : l)
        x.reconf = true;
    // After the listing another station reopened B (new stamp) and deleted G.
    executa("update Rec set Baixa = 'Não', DtPgto = null, VrPgto = null, UDHUM = 'S-B2' where Codigo = 'B'");
    // Flag 3 is how a row is deleted here: it stays in the table. Its UDHUM text remains "S-G", so
    // G has to be refused although that text still matches the listed one.
    executa("update Rec set Flag = 3 where Codigo = 'G'");

    const std::vector<LinhaReconf> resto = ConfirmaReconf(Tipo::Recebimento, l, eu, QDate(2024, 5, 17));
    // The refused lines come back with the tick the user gave them, so the caller can tell which
    // ones were not confirmed.
    EXPECT_EQ(codigos(resto), (QStringList{"B*", "G*"}));
    EXPECT_EQ(valorNoBanco("select UserReconf from Rec where Codigo = 'A' and DtDoc = ?", {QDate(2024, 5, 1)}).toString(), eu);
    // The document date is part of the key, so the April row with the same code must stay
    // unmarked.
    EXPECT_TRUE(valorNoBanco("select UserReconf from Rec where Codigo = 'A' and DtDoc = ?", {QDate(2024, 4, 1)}).isNull());
    // What the other station wrote stays as it wrote it.
    EXPECT_EQ(valorNoBanco("select Baixa from Rec where Codigo = 'B'").toString().trimmed(), QStringLiteral("Não"));
    EXPECT_TRUE(valorNoBanco("select UserReconf from Rec where Codigo = 'B'").isNull());
}

// A cheque has two clearing dates and belongs to the list of either day; 000.001 has both filled,
// the other two only the first.
TEST_F(Reconf, ChequeCompensadoEmDuasDatasApareceNasDuas)
{
    cheque("000.001", QDate(2024, 5, 10), Dia);
    cheque("000.002", Dia, QVariant(QMetaType::fromType<QDate>()));
    cheque("000.003", QDate(2024, 5, 10), QVariant(QMetaType::fromType<QDate>()));
    // 000.001 is found through DtComp2 and 000.002 through DtComp1; 000.003 cleared on the 10th
    // only.
    EXPECT_EQ(codigos(ListaReconf(Tipo::Cheque, Dia, eu), "CHEQUE"), (QStringList{"000.001", "000.002"}));
    std::vector<LinhaReconf> l = ListaReconf(Tipo::Cheque, QDate(2024, 5, 10), eu);
    EXPECT_EQ(codigos(l, "CHEQUE"), (QStringList{"000.001", "000.003"}));
    // Index 0 is 000.001, as the order compared just above guarantees.
    l[0].reconf = true;
    EXPECT_TRUE(ConfirmaReconf(Tipo::Cheque, l, eu, QDate(2024, 5, 17)).empty());
    EXPECT_EQ(valorNoBanco("select UserReconf from RCh where Cheque = '000.001'").toString(), eu);
    // 000.003 went through the same confirmation unticked and must not gain a mark.
    EXPECT_TRUE(valorNoBanco("select UserReconf from RCh where Cheque = '000.003'").isNull());
}

using namespace vx::relrec;

TEST(RelatorioRec, TotaisPorPosicao)
{
    auto F = [](const char *t) { return Fixo::deTexto(QString::fromLatin1(t)); };
    const std::vector<LinhaRec> linhas{
        {"Sim", F("1000"), F("0"), F("950"), F("1021")},   // settled: paid amount
        {"Não", F("1000"), F("0"), F("950"), F("0")},      // open: net value, not face value
        {"Não", F("1000"), F("300"), F("950"), F("0")},    // partly paid: on account, and face value's rest
        {"Não", F("500"), F("600"), F("450"), F("0")},     // paid on account past its value: no open rest
    };
    // Paid is 1021 from the first row. On account is 300 + 600 = 900. Open is 950 for the
    // untouched row, 1000 - 300 = 700 for the partly paid one and 0, not -100, for the overpaid
    // one: 1650. The general total is 1021 + 900 + 1650 = 3571.
    const TotaisRec t = TotalizaRec(linhas);
    EXPECT_EQ(t.pago, F("1021"));
    EXPECT_EQ(t.porConta, F("900"));
    EXPECT_EQ(t.aberto, F("1650"));
    EXPECT_EQ(t.geral, F("3571"));

    // The three texts are tested in order: cleared, returned, repassed, and a cheque counts in the
    // first group that fits. The values double from row to row, so each sum shows which rows went
    // in: 60 can only be 20 + 40.
    const TotaisRCh c = TotalizaRCh({{"Sim", "Não", "Sim", F("10")},    // cleared and repassed: paid
                                     {"Não", "Sim", "Não", F("20")},
                                     {"Não", "Sim", "Sim", F("40")},    // returned first
                                     {"Não", "Não", "Sim", F("80")},
                                     {"Não", "Não", "Não", F("160")}});
    EXPECT_EQ(c.pago, F("10"));
    EXPECT_EQ(c.devolvido, F("60"));
    EXPECT_EQ(c.repassado, F("80"));
    EXPECT_EQ(c.aberto, F("160"));
    EXPECT_EQ(c.geral, F("310"));
}

TEST(RelatorioRec, AvisosESelects)
{
    FiltroRec f;
    f.opcao = OpcaoRec::DtPgto;
    // An open or partly paid receivable has no settlement date to report by, so these two
    // positions give the warning and the two below give an empty text.
    for (PosicaoRec p : {PosicaoRec::Aberto, PosicaoRec::PorConta}) {
        f.posicao = p;
        EXPECT_EQ(AvisoRec(f), QStringLiteral("\"Relatório por Data da Baixa\" só pode ser pedido para "
                                              "\"Posição do Documento Todos ou Pagos\""));
    }
    for (PosicaoRec p : {PosicaoRec::Todos, PosicaoRec::Pagos}) {
        f.posicao = p;
        EXPECT_TRUE(AvisoRec(f).isEmpty());
    }
    FiltroRCh c;
    c.opcao = OpcaoRCh::DtRep;
    c.posicao = PosicaoRCh::Pagos;
    EXPECT_EQ(AvisoRCh(c), QStringLiteral("Relatório por data de repasse só pode ser feito com a posição do cheque igual "
                                          "\"Todos\" ou \"Repassado\""));

    FiltroRec t;
    t.opcao = OpcaoRec::Tipo;
    t.inicial = QStringLiteral("Todos");
    t.final_ = QStringLiteral("Todos");
    t.posicao = PosicaoRec::PorConta;
    // On account means not settled and with something paid; Flag <> 3 keeps deleted rows out in
    // every position.
    EXPECT_EQ(SelectRec(t), QStringLiteral("select * from Rec where Flag <> 3 and Baixa <> 'Sim' and VrConta <> 0 order by DtVenc, Tipo, Codigo, DtDoc"));
    t.posicao = PosicaoRec::Todos;
    EXPECT_EQ(SelectRec(t), QStringLiteral("select * from Rec where Flag <> 3 order by DtVenc, Tipo, Codigo, DtDoc"));
    c = FiltroRCh{};
    c.opcao = OpcaoRCh::Titular;
    // The upper limit is padded with "zzz" so that it takes in every name beginning with it:
    // "MARIA" sorts after "MAR" but before "MARzzz".
    c.final_ = QStringLiteral("MAR");
    c.posicao = PosicaoRCh::Devolvido;
    const QString s = SelectRCh(c);
    EXPECT_TRUE(s.contains(QStringLiteral("Titular <= 'MARzzz'"))) << s.toStdString();
    EXPECT_TRUE(s.endsWith(QStringLiteral("and Devol = 'Sim' order by Data, Titular, Cheque, CodBanco"))) << s.toStdString();
}

// The other test compares the selects as text; this one runs them, so a wrong column name or date
// literal shows up. Dates enter as the user types them, with a two-digit year.
TEST_F(Reconf, SelectsDosRelatoriosRodamNoBanco)
{
    rec("A", QDate(2024, 5, 1), Dia);
    rec("B", QDate(2024, 5, 1), QVariant(QMetaType::fromType<QDate>()));
    FiltroRec f;
    f.posicao = PosicaoRec::Pagos;
    f.opcao = OpcaoRec::DtPgto;
    f.inicial = QStringLiteral("15/05/24");
    EXPECT_EQ(outra().linhas(SelectRec(f)).size(), 1u);
    cheque("000.001", Dia, QVariant(QMetaType::fromType<QDate>()));
    FiltroRCh c;
    c.posicao = PosicaoRCh::Pagos;
    // The cheque is dated 1 May and cleared on the 15th; the one-day range matches its own date,
    // not the clearing.
    c.dtInicial = QStringLiteral("01/05/24");
    c.dtFinal = QStringLiteral("01/05/24");
    EXPECT_EQ(outra().linhas(SelectRCh(c)).size(), 1u);
}

} // namespace
} // namespace vx::reconf
