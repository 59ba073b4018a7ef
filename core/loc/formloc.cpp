#include "core/loc/formloc.h"

#include "core/db/conexao.h"
#include "core/db/dataset.h"
#include "core/db/transacao.h"
#include "core/loc/acesso_loc.h"
#include "core/mensagens.h"
#include "core/schema/catalogo.h"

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
    colunas_ = colunas;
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
    // A double click on a line chooses it (the click itself made it the current row).
    connect(DBGrid1, &QAbstractItemView::doubleClicked, this, [this](const QModelIndex &i) {
        if (i.isValid())
            BtnExportarClick();
    });
}

QString FormLoc::colunasBusca() const
{
    const QString todas = QStringLiteral("*");
    const schema::Tabela *t = schema::TabelaDoCatalogo(consulta_.tabela);
    if (!t || t->chave.isEmpty() || !dataSet_)
        return todas;
    // Computed fields and handlers of the dataset may read any column.
    if (dataSet_->onCalcFields || dataSet_->afterScroll || dataSet_->afterOpen)
        return todas;
    QStringList colunas = t->chave;
    for (const ColunaGrade &c : colunas_) {
        const schema::Coluna *col = t->coluna(c.campo);
        if (!col || !col->origem.isEmpty())
            return todas;   // a column the table does not have
        if (!colunas.contains(col->nome, Qt::CaseInsensitive))
            colunas << col->nome;
    }
    return colunas.join(QStringLiteral(", "));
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
    return sqlBuscaCom(colunasBusca());
}

namespace {

// The search's condition on the name, written with %1 for the column.  The search text is
// upper case; the name is compared in upper case too, so that a name not stored in upper
// case (the municipalities come as the official list spells them) is found as well.
const QString CondicaoBusca = QStringLiteral("upper(%1) like cast(:BUSCA as varchar(250)) escape '\\'");

} // namespace

QStringList FormLoc::sqlBuscaCom(const QString &colunas) const
{
    // A search by part of a name, in an order that begins with that name, starts reading
    // where the first name found lies in the order and stops after the last one, instead of
    // walking the whole history from its beginning (the same rows: see limitesBuscaNome).
    QStringList limites;
    if (!EdLoc || !EdLoc->text().isEmpty())
        limites = schema::LimitesBuscaNome(consulta_.tabela, consulta_.campoBusca, consulta_.ordem, CondicaoBusca);
    return sqlBuscaCom(colunas, limites);
}

QStringList FormLoc::sqlBuscaCom(const QString &colunas, const QStringList &limites) const
{
    QStringList sql;
    sql << QStringLiteral("select ") + colunas + QStringLiteral(" from ") + consulta_.tabela;
    QStringList condicoes = consulta_.condicoes + condicoesExtras();
    condicoes << CondicaoBusca.arg(consulta_.campoBusca) << limites;
    for (int i = 0; i < condicoes.size(); ++i)
        sql << (i == 0 ? QStringLiteral("where ") : QStringLiteral("and ")) + condicoes.at(i);
    // A declared order of the table is read through its index (no sort of the table).
    sql << QStringLiteral("order by ") + schema::OrdemIndexada(consulta_.tabela, consulta_.ordem);
    return sql;
}

void FormLoc::showEvent(QShowEvent *e)
{
    FormBase::showEvent(e);
    FormShow();
}

void FormLoc::ajustaExportar()
{
    BtnExportar->setEnabled(dataSet_ && dataSet_->active() && !dataSet_->isEmpty());
}

void FormLoc::FormShow()
{
    if (modelo_)
        modelo_->atualiza();
    ajustaExportar();
    EdLoc->setFocus();
}

void FormLoc::leNomesBusca()
{
    nomesBusca_.clear();
    const schema::Tabela *nomes = schema::TabelaDeNomes(consulta_.tabela, consulta_.campoBusca);
    if (!nomes || EdLoc->text().isEmpty()
        || schema::LimitesBuscaNome(consulta_.tabela, consulta_.campoBusca, consulta_.ordem, CondicaoBusca).isEmpty())
        return;
    // In the transaction the list then reads in, so that the rows it reads are those of the
    // names read here.  The names are read in their table's order and the few found sorted
    // ("|| ''": not walked through the index, which would fetch every name by its key).
    db::Transacao *tr = dataSet_->transacao();
    if (!tr->ativa())
        tr->inicia();
    const QString sql = QStringLiteral("select first %1 NOME from %2 where %3 order by NOME || ''")
                            .arg(MaximoNomesBusca + 1)
                            .arg(nomes->nome, CondicaoBusca.arg(QStringLiteral("NOME")))
                            .replace(QStringLiteral(":BUSCA"), QStringLiteral("?"));
    for (const QVariantList &l : dataSet_->conexao()->linhas(*tr, sql, {padraoBusca(EdLoc->text().toUpper())}))
        nomesBusca_ << l.value(0).toString();
}

void FormLoc::preparaBusca(const QString &colunas)
{
    // With the names found read beforehand and few, it fetches only their rows.
    const schema::BuscaPorNomes b =
        nomesBusca_.isEmpty() || nomesBusca_.size() > MaximoNomesBusca
            ? schema::BuscaPorNomes{}
            : schema::BuscaNomesAchados(consulta_.tabela, consulta_.campoBusca, consulta_.ordem, nomesBusca_);
    if (b.condicoes.isEmpty()) {
        dataSet_->setSql(sqlBuscaCom(colunas));
        return;
    }
    dataSet_->setSql(sqlBuscaCom(colunas, b.condicoes));
    for (auto p = b.parametros.cbegin(); p != b.parametros.cend(); ++p)
        dataSet_->setParametro(p.key(), p.value());
}

void FormLoc::executaBusca(const QStringList &sql)
{
    nomesBusca_.clear();
    const bool comum = sql == sqlBusca();
    const bool estreita = comum && colunasBusca() != QLatin1String("*");
    sqlEstreito_.clear();
    dataSet_->close();
    dataSet_->setSql(sql);
    dataSet_->setParametro(QStringLiteral("BUSCA"), padraoBusca(EdLoc->text().toUpper()));
    if (comum) {
        leNomesBusca();
        preparaBusca(colunasBusca());
    }
    dataSet_->abreGradual(LinhasPorLeitura);
    if (estreita)
        sqlEstreito_ = dataSet_->textoSql();
    ajustaExportar();
    if (BtnExportar->isEnabled())
        BtnExportar->setFocus();
    else
        EdLoc->setFocus();
}

void FormLoc::BtnBuscaClick()
{
    executaBusca(sqlBusca());
}

bool FormLoc::releEscolhida()
{
    const schema::Tabela *t = schema::TabelaDoCatalogo(consulta_.tabela);
    db::DataSet *ds = dataSet_;
    QStringList condicoes = consulta_.condicoes + condicoesExtras();
    QVariantList chave;
    for (int i = 0; i < t->chave.size(); ++i) {
        condicoes << QStringLiteral("%1 = :CHAVE_LOC_%2").arg(t->chave.at(i)).arg(i + 1);
        chave << ds->campo(t->chave.at(i)).valor();
    }
    QStringList sql{QStringLiteral("select * from ") + consulta_.tabela};
    for (int i = 0; i < condicoes.size(); ++i)
        sql << (i == 0 ? QStringLiteral("where ") : QStringLiteral("and ")) + condicoes.at(i);
    const QString busca = sqlEstreito_;
    sqlEstreito_.clear();
    ds->close();
    ds->setSql(sql);
    for (int i = 0; i < chave.size(); ++i)
        ds->setParametro(QStringLiteral("CHAVE_LOC_%1").arg(i + 1), chave.at(i));
    ds->open();
    if (!ds->isEmpty())
        return true;
    // Deleted (or changed out of the list's conditions) by another station meanwhile: the
    // search again, without that row.
    MsgCuidado(QStringLiteral("O registro escolhido não está mais cadastrado: foi excluído ou alterado em outra estação."));
    ds->close();
    ds->setSql(busca);
    ds->abreGradual(LinhasPorLeitura);
    sqlEstreito_ = ds->textoSql();
    ajustaExportar();
    return false;
}

bool FormLoc::escolhe()
{
    db::DataSet *ds = dataSet_;
    if (!ds || !ds->active() || ds->isEmpty())
        return false;
    if (!sqlEstreito_.isEmpty() && ds->textoSql() == sqlEstreito_ && !releEscolhida())
        return false;
    done(Escolhido);
    return true;
}

void FormLoc::alargaBusca()
{
    db::DataSet *ds = dataSet_;
    const bool estreita = !sqlEstreito_.isEmpty() && ds && ds->textoSql() == sqlEstreito_;
    sqlEstreito_.clear();
    if (!estreita)
        return;
    const bool ativo = ds->active();
    const int linha = ativo ? ds->recNo() : 0;
    ds->close();
    preparaBusca(QStringLiteral("*"));
    if (!ativo)
        return;
    ds->abreGradual(LinhasPorLeitura);
    if (linha > 1)
        ds->setRecNo(linha);
}

void FormLoc::done(int resultado)
{
    if (resultado != Escolhido)
        alargaBusca();
    FormBase::done(resultado);
}

void FormLoc::BtnExportarClick()
{
    if (!BtnExportar->isEnabled())
        return;
    escolhe();
}

bool FormLoc::confereInclusao() const
{
    const QString form = formInclusao();
    return form.isEmpty() || ConfereAcessoForm(form);
}

void FormLoc::BtnAbandonarClick()
{
    done(Abandonado);
}

void FormLoc::BtnIncluirClick()
{
    if (!confereInclusao())
        return;
    alargaBusca();
    incluir();
    done(Abandonado);
}

} // namespace vx
