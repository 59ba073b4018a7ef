#include "core/loc/formloc.h"

#include "core/db/dataset.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTableView>

#include <stdexcept>

namespace vx {

FormLoc::FormLoc(QWidget *pai)
    : FormBase(pai)
{
}

FormLoc::~FormLoc() = default;

namespace {

template <class W>
W *filho(QWidget *form, const char *nome, bool exigido = true)
{
    W *w = form->findChild<W *>(QString::fromLatin1(nome));
    if (!w && exigido)
        throw std::logic_error(std::string("lookup list without ") + nome);
    return w;
}

} // namespace

void FormLoc::configuraLista(db::DataSet *ds, const ConsultaLoc &consulta, const QList<ColunaGrade> &colunas)
{
    dataSet_ = ds;
    consulta_ = consulta;
    EdLoc = filho<QLineEdit>(this, "EdLoc");
    BtnBusca = filho<QPushButton>(this, "BtnBusca");
    BtnExportar = filho<QPushButton>(this, "BtnExportar");
    BtnAbandonar = filho<QPushButton>(this, "BtnAbandonar");
    BtnIncluir = filho<QPushButton>(this, "BtnIncluir", false);
    DBGrid1 = filho<QTableView>(this, "DBGrid1");

    // The search text in upper case, as the names are stored.
    connect(EdLoc, &QLineEdit::textEdited, this, [this](const QString &t) {
        const QString maiusculo = t.toUpper();
        if (maiusculo == t)
            return;
        const int pos = EdLoc->cursorPosition();
        EdLoc->setText(maiusculo);
        EdLoc->setCursorPosition(pos);
    });

    modelo_ = GradeConjunto::liga(DBGrid1, ds, colunas);
    defineBotaoAbandonar(BtnAbandonar);
    connect(BtnBusca, &QPushButton::clicked, this, [this] { BtnBuscaClick(); });
    connect(BtnExportar, &QPushButton::clicked, this, [this] { BtnExportarClick(); });
    connect(BtnAbandonar, &QPushButton::clicked, this, [this] { BtnAbandonarClick(); });
    if (BtnIncluir)
        connect(BtnIncluir, &QPushButton::clicked, this, [this] { BtnIncluirClick(); });
}

QString FormLoc::padraoBusca(const QString &texto)
{
    // A plain substring: the pattern characters typed are taken literally.
    QString t = texto;
    t.replace(QLatin1Char('\\'), QStringLiteral("\\\\"));
    t.replace(QLatin1Char('%'), QStringLiteral("\\%"));
    t.replace(QLatin1Char('_'), QStringLiteral("\\_"));
    return QLatin1Char('%') + t + QLatin1Char('%');
}

QStringList FormLoc::sqlBusca() const
{
    QStringList sql;
    sql << QStringLiteral("select * from ") + consulta_.tabela;
    QStringList condicoes = consulta_.condicoes + condicoesExtras();
    // The search text is upper case; the name is compared in upper case too, so that a
    // name not stored in upper case (the municipalities come as the official list spells
    // them) is found as well.
    condicoes << QStringLiteral("upper(") + consulta_.campoBusca
                     + QStringLiteral(") like cast(:BUSCA as varchar(250)) escape '\\'");
    for (int i = 0; i < condicoes.size(); ++i)
        sql << (i == 0 ? QStringLiteral("where ") : QStringLiteral("and ")) + condicoes.at(i);
    sql << QStringLiteral("order by ") + consulta_.ordem;
    return sql;
}

void FormLoc::showEvent(QShowEvent *e)
{
    FormBase::showEvent(e);
    FormShow();
}

void FormLoc::ajustaExportar()
{
    BtnExportar->setEnabled(dataSet_ && dataSet_->active() && dataSet_->recordCount() > 0);
}

void FormLoc::FormShow()
{
    if (modelo_)
        modelo_->atualiza();
    ajustaExportar();
    EdLoc->setFocus();
}

void FormLoc::BtnBuscaClick()
{
    dataSet_->close();
    dataSet_->setSql(sqlBusca());
    dataSet_->setParametro(QStringLiteral("BUSCA"), padraoBusca(EdLoc->text()));
    dataSet_->open();
    ajustaExportar();
    if (BtnExportar->isEnabled())
        BtnExportar->setFocus();
    else
        EdLoc->setFocus();
}

void FormLoc::BtnExportarClick()
{
    if (!BtnExportar->isEnabled())
        return;
    done(Escolhido);
}

void FormLoc::BtnAbandonarClick()
{
    done(Abandonado);
}

void FormLoc::BtnIncluirClick()
{
    incluir();
    done(Abandonado);
}

} // namespace vx
