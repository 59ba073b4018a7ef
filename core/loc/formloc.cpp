#include "core/loc/formloc.h"

#include "core/db/conexao.h"
#include "core/db/dataset.h"
#include "core/db/transacao.h"
#include "core/loc/acesso_loc.h"
#include "core/mensagens.h"
#include "core/schema/catalogo.h"

#include <QApplication>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>

#include <optional>
#include <stdexcept>

namespace vx {

FormLoc::FormLoc(QWidget *pai)
    : FormBase(pai)
{
}

FormLoc::~FormLoc() = default;

namespace {

// Shift, Ctrl, Alt and the like, pressed on their own (Shift before a capital letter).
bool ehModificador(int tecla)
{
    switch (tecla) {
    case Qt::Key_Shift:
    case Qt::Key_Control:
    case Qt::Key_Alt:
    case Qt::Key_AltGr:
    case Qt::Key_Meta:
    case Qt::Key_CapsLock:
    case Qt::Key_NumLock:
        return true;
    default:
        return false;
    }
}

// While it lives, the list itself moves the dataset: no move is the user's.
struct Posicionando {
    explicit Posicionando(int &n) : n_(n) { ++n_; }
    ~Posicionando() { --n_; }
    Posicionando(const Posicionando &) = delete;
    Posicionando &operator=(const Posicionando &) = delete;
    int &n_;
};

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
    EdLoc->installEventFilter(this);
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
    // A move of the current row that the list did not make is the user's choice (a line
    // clicked or reached by the keys in the grid); so is a click on the current line.
    connect(ds, &db::Conjunto::registroMudou, this, [this] {
        if (posicionando_ == 0 && isVisible())
            escolhida_ = true;
    });
    connect(DBGrid1, &QAbstractItemView::clicked, this, [this](const QModelIndex &i) {
        if (i.isValid())
            escolhida_ = true;
    });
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
    // The searched name too: the row whose name begins with the search text is looked for.
    if (const schema::Coluna *col = t->coluna(consulta_.campoBusca);
        col && col->origem.isEmpty() && !colunas.contains(col->nome, Qt::CaseInsensitive))
        colunas << col->nome;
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
    QStringList sql;
    sql << QStringLiteral("select ") + colunas + QStringLiteral(" from ") + consulta_.tabela;
    QStringList condicoes = consulta_.condicoes + condicoesExtras();
    condicoes << CondicaoBusca.arg(consulta_.campoBusca);
    for (int i = 0; i < condicoes.size(); ++i)
        sql << (i == 0 ? QStringLiteral("where ") : QStringLiteral("and ")) + condicoes.at(i);
    // A declared order of the table is read through its index (no sort of the table).
    sql << QStringLiteral("order by ") + schema::OrdemIndexada(consulta_.tabela, consulta_.ordem);
    return sql;
}

namespace {

// A column of a list's order and the way it goes.
struct ParteOrdem {
    QString coluna;
    bool desc;
};

// The condition of the rows after a row whose columns of the order hold `valores` (its
// place in the table the parameter POSICAO_LOC, the values the parameters ORDEM_LOC_1 ...),
// from the part i on: in the order the table's index gives, nulls first going up and last
// going down, rows of the same values by their place in the table.
QString Depois(const QList<ParteOrdem> &partes, const QVariantList &valores, int i, const QString &posicao)
{
    if (i == partes.size())
        return posicao + QStringLiteral(" > :POSICAO_LOC");
    const QString &c = partes.at(i).coluna;
    const QString v = QStringLiteral(":ORDEM_LOC_%1").arg(i + 1);
    const bool nulo = valores.at(i).isNull();
    const QString igual = nulo ? c + QStringLiteral(" is null") : c + QStringLiteral(" = ") + v;
    QString alem;
    if (!partes.at(i).desc)
        alem = nulo ? c + QStringLiteral(" is not null") : c + QStringLiteral(" > ") + v;
    else if (!nulo)
        alem = QStringLiteral("(%1 < %2 or %1 is null)").arg(c, v);
    const QString mesmo = QStringLiteral("(%1 and %2)").arg(igual, Depois(partes, valores, i + 1, posicao));
    return alem.isEmpty() ? mesmo : QStringLiteral("(%1 or %2)").arg(alem, mesmo);
}

} // namespace

void FormLoc::preparaLeituraDoResto(const QString &colunas)
{
    const schema::Tabela *t = schema::TabelaDoCatalogo(consulta_.tabela);
    if (!t || t->chave.isEmpty() || schema::OrdemIndexada(consulta_.tabela, consulta_.ordem) == consulta_.ordem) {
        // Not read through an index: the select sorts already, its cursor reads on as well.
        dataSet_->setLeitorDoResto(nullptr, 0);
        return;
    }
    // The rest is read in the table's stored order with each row's DB_KEY, and sorted by the
    // dataset by the order's columns, as the index orders its expression (nulls first going
    // up, last going down), then by the rows' places in the table, as the index gives rows of
    // the same values: only those few columns are sorted, not whole rows.
    const QString posicao = schema::ExpressaoPosicaoDaLinha();
    QList<ParteOrdem> partes;
    QList<db::DataSet::ParteOrdem> ordem;
    for (const QString &parte : schema::OrdemNormalizada(consulta_.ordem).split(QLatin1Char(','))) {
        const bool desc = parte.endsWith(QLatin1String(" DESC"));
        partes.append({parte.section(QLatin1Char(' '), 0, 0), desc});
        ordem.append({partes.last().coluna, desc});
    }
    const QString comChave = (colunas.trimmed() == QLatin1String("*") ? consulta_.tabela + QStringLiteral(".*") : colunas)
                             + QStringLiteral(", rdb$db_key");
    QStringList inicio = sqlBuscaCom(comChave);
    inicio.removeLast();   // its order
    // An empty search ("like '%%'") reads every row whose name is not null: the same rows,
    // without the upper case of every name made and compared as the table is read.
    QStringList inicioTodas = inicio;
    const QString condicao = CondicaoBusca.arg(consulta_.campoBusca);
    for (QString &linha : inicioTodas)
        linha.replace(condicao, consulta_.campoBusca + QStringLiteral(" is not null"));
    const QString todas = padraoBusca(QString());
    // The last row held is looked up by its key for its place in the table.
    QStringList condicoes = consulta_.condicoes + condicoesExtras();
    for (const QString &k : t->chave)
        condicoes << k + QStringLiteral(" = ?");
    const QString procura = QStringLiteral("select %1 from %2 where %3")
                                .arg(posicao, consulta_.tabela, condicoes.join(QStringLiteral(" and ")));
    const QStringList chave = t->chave;
    dataSet_->setLeitorDoResto(
        [=](db::DataSet &ds) -> db::DataSet::SelectDoResto {
            const int ultima = ds.linhasLidas() - 1;
            QVariantList valoresChave, valores;
            for (const QString &k : chave) {
                const int i = ds.indiceCampo(k);
                if (i < 0)
                    return {};
                valoresChave << ds.valorEm(ultima, i);
            }
            for (const ParteOrdem &p : partes) {
                const int i = ds.indiceCampo(p.coluna);
                if (i < 0)
                    return {};
                valores << ds.valorEm(ultima, i);
            }
            const std::vector<QVariantList> achadas = ds.conexao()->linhas(procura, valoresChave);
            if (achadas.size() != 1 || achadas[0].isEmpty() || achadas[0].at(0).isNull())
                return {};
            db::DataSet::SelectDoResto r;
            const bool vazia = ds.parametro(QStringLiteral("BUSCA")).toString() == todas;
            // The rows after the last one held lie all over the table's pages, which are read
            // in their stored order: an always false term beside the condition keeps the server
            // from first walking the order's indexes over those rows' entries to list them (at
            // ten years a second, before the first row; the list's own conditions may still
            // lead with their indexes).
            r.sql = ((vazia ? inicioTodas : inicio)
                     + QStringList{QStringLiteral("and (") + Depois(partes, valores, 0, posicao)
                                   + QStringLiteral(" or rdb$db_key is null)")})
                        .join(QLatin1Char('\n'));
            r.ordem = ordem;
            r.parametros.insert(QStringLiteral("POSICAO_LOC"), achadas[0].at(0));
            for (int i = 0; i < valores.size(); ++i)
                if (!valores.at(i).isNull())
                    r.parametros.insert(QStringLiteral("ORDEM_LOC_%1").arg(i + 1), valores.at(i));
            return r;
        },
        LinhasParaOrdenar);
}

void FormLoc::showEvent(QShowEvent *e)
{
    FormBase::showEvent(e);
    // Once per showing: the window system's own show event (the window mapped) follows the
    // program's, and the keys typed meanwhile are already in the search text.
    if (!e->spontaneous())
        FormShow();
}

void FormLoc::ajustaExportar()
{
    BtnExportar->setEnabled(dataSet_ && dataSet_->active() && !dataSet_->isEmpty());
}

void FormLoc::tomaLinhasDoCadastro()
{
    FormShow();
    escolhida_ = dataSet_ && dataSet_->active() && !dataSet_->isEmpty();
    marcaSelecaoDaLista();
    if (escolhida_)
        BtnExportar->setFocus();
}

void FormLoc::iniciaBusca(const QString &texto)
{
    textoInicial_ = texto.toUpper();
    iniciaBusca_ = true;
}

void FormLoc::marcaSelecaoDaLista()
{
    sqlDaLista_ = dataSet_ && dataSet_->active() ? dataSet_->textoSql() : QString();
}

void FormLoc::FormShow()
{
    if (modelo_)
        modelo_->atualiza();
    ajustaExportar();
    // Rows another select left (the caller's, or a register's opened by "&Incluir"): their
    // current row is the one chosen.  The list's own rows keep the choice they had when it
    // closed.
    const bool linhas = dataSet_ && dataSet_->active() && !dataSet_->isEmpty();
    if (!linhas)
        escolhida_ = false;
    else if (dataSet_->textoSql() != sqlDaLista_)
        escolhida_ = true;
    if (!escolhida_)
        DBGrid1->clearSelection();
    EdLoc->setFocus();
    if (iniciaBusca_) {
        iniciaBusca_ = false;
        EdLoc->setText(textoInicial_);
        EdLoc->end(false);
        primeiraTecla_ = Continua;
    } else {
        // The text kept from the last search, typed over by the first key.
        EdLoc->selectAll();
        primeiraTecla_ = Substitui;
    }
}

bool FormLoc::eventFilter(QObject *objeto, QEvent *evento)
{
    // The first character typed replaces the kept search text, or follows the key that
    // opened the list, whatever became of the text's selection meanwhile (showing the list
    // selects its search text); a key that moves or edits, or a click, leaves the text as
    // it stands.
    if (objeto == EdLoc && primeiraTecla_ != Nenhuma) {
        if (evento->type() == QEvent::KeyPress && !ehModificador(static_cast<QKeyEvent *>(evento)->key())) {
            auto *k = static_cast<QKeyEvent *>(evento);
            const bool caractere = !k->text().isEmpty() && k->text().at(0).isPrint()
                                   && !(k->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier));
            if (caractere && primeiraTecla_ == Substitui)
                EdLoc->clear();
            else if (caractere)
                EdLoc->end(false);
            primeiraTecla_ = Nenhuma;
        } else if (evento->type() == QEvent::MouseButtonPress) {
            primeiraTecla_ = Nenhuma;
        } else if (evento->type() == QEvent::FocusIn && QApplication::focusWidget() == EdLoc) {
            // The user came back to the text (the showing's own focus event comes before the
            // window has the focus): what he types is as he finds it.
            const Qt::FocusReason r = static_cast<QFocusEvent *>(evento)->reason();
            if (r == Qt::TabFocusReason || r == Qt::BacktabFocusReason || r == Qt::ShortcutFocusReason
                || r == Qt::MouseFocusReason)
                primeiraTecla_ = Nenhuma;
        }
    }
    return FormBase::eventFilter(objeto, evento);
}

bool FormLoc::posicionaNoComeco(const QString &texto)
{
    db::DataSet *ds = dataSet_;
    const int campo = ds->indiceCampo(consulta_.campoBusca);
    if (texto.isEmpty() || campo < 0)
        return false;
    // Listed in the order of the searched column itself: once a row read sorts after the text,
    // no row further on begins with it, and nothing more is fetched to look for one.
    const QString primeiraOrdem = consulta_.ordem.section(QLatin1Char(','), 0, 0).trimmed();
    const bool ordemDoCampo = primeiraOrdem.compare(consulta_.campoBusca.trimmed(), Qt::CaseInsensitive) == 0;
    // Nor when no name begins with the text at all (the names found may all sort before it),
    // asked once the rows read do not hold one.
    std::optional<bool> leAlem;
    for (int linha = 0; linha < LinhasParaEscolha; ++linha) {
        while (linha >= ds->linhasLidas()) {
            if (ordemDoCampo && linha > 0 && ds->valorEm(linha - 1, campo).toString() > texto)
                return false;
            if (!leAlem)
                leAlem = algumNomeComeca(texto);
            if (!*leAlem)
                return false;
            if (!ds->temMaisLinhas() || !ds->buscaMais())
                return false;
        }
        if (ds->valorEm(linha, campo).toString().toUpper().startsWith(texto)) {
            ds->setRecNo(linha + 1);
            return true;
        }
    }
    return false;
}

bool FormLoc::algumNomeComeca(const QString &texto) const
{
    if (!buscaPorNomes_)
        return true;
    const schema::Tabela *trigramas = trigramasDaBusca(texto);
    if (!trigramas)
        return true;
    // A name that begins with the text holds the text's first trigram, and the trigrams'
    // index goes on by the name: walked to the first such name, one short step of the index
    // (looked up by it, every name beginning so would be gathered first).
    const QString sql = QStringLiteral("select first 1 1 from %1 where TRIGRAMA = ? and NOME starting with ? "
                                       "order by TRIGRAMA, NOME")
                            .arg(trigramas->nome);
    return dataSet_->conexao()->valor(sql, {texto.left(3), texto}).isValid();
}

const schema::Tabela *FormLoc::trigramasDaBusca(const QString &texto) const
{
    const schema::Tabela *nomes = schema::TabelaDeNomes(consulta_.tabela, consulta_.campoBusca);
    const schema::Tabela *trigramas = nomes ? schema::TabelaDeTrigramas(*nomes) : nullptr;
    // Characters beyond 16 bits would be cut in two: the names are walked whole then.
    if (!trigramas || texto.size() < 3 || texto.toUcs4().size() != texto.size())
        return nullptr;
    return trigramas;
}

QStringList FormLoc::trigramasDaBuscaPara(const QString &texto) const
{
    if (!trigramasDaBusca(texto))
        return {};
    // The names are walked holding every trigram taken (see BlocoBuscaPorNomes), which costs
    // what the rarest of them holds at most, whatever their counts: no count is read.  A
    // longer text gives its first and last trigrams and some spread between them.
    QStringList todos;
    for (int i = 0; i + 3 <= texto.size(); ++i)
        if (!todos.contains(texto.mid(i, 3)))
            todos << texto.mid(i, 3);
    if (todos.size() <= MaximoListasBusca)
        return todos;
    QStringList r;
    for (int j = 0; j < MaximoListasBusca; ++j) {
        const QString t = todos.at(int(qint64(j) * (todos.size() - 1) / (MaximoListasBusca - 1)));
        if (!r.contains(t))
            r << t;
    }
    return r;
}

void FormLoc::preparaBusca(const QString &colunas)
{
    const ClasseLoc classe = classeBusca();
    const QString bloco = buscaPorNomes_ ? schema::BlocoBuscaPorNomes(consulta_.tabela, consulta_.campoBusca, consulta_.ordem, colunas,
                                                                       consulta_.condicoes + condicoesExtras(),
                                                                       int(trigramasBusca_.size()), classe.coluna)
                                         : QString();
    if (!classe.coluna.isEmpty())
        dataSet_->setParametro(QStringLiteral("CLASSE_LOC"), classe.valor);
    dataSet_->setSql(bloco.isEmpty() ? sqlBuscaCom(colunas) : QStringList{bloco});
}

void FormLoc::executaBusca(const QStringList &sql)
{
    const bool comum = sql == sqlBusca();
    const bool estreita = comum && colunasBusca() != QLatin1String("*");
    const QString texto = EdLoc->text().toUpper();
    sqlEstreito_.clear();
    {
        Posicionando lista(posicionando_);
        escolhida_ = false;
        dataSet_->close();
        dataSet_->setSql(sql);
        dataSet_->setParametro(QStringLiteral("BUSCA"), padraoBusca(texto));
        // A common search by part of a name walks the names found (see BlocoBuscaPorNomes).
        buscaPorNomes_ = comum && !texto.isEmpty();
        trigramasBusca_.clear();
        if (buscaPorNomes_) {
            trigramasBusca_ = trigramasDaBuscaPara(texto);
            for (int i = 0; i < trigramasBusca_.size(); ++i)
                dataSet_->setParametro(QStringLiteral("TRIGRAMA_LOC_%1").arg(i + 1), trigramasBusca_.at(i));
            preparaBusca(colunasBusca());
        }
        dataSet_->abreGradual(LinhasPorLeitura);
        // Read far, a search of the list's own select reads on by a sort of the table.
        if (comum && dataSet_->textoSql() == sqlBusca().join(QLatin1Char('\n')))
            preparaLeituraDoResto(colunasBusca());
        else
            dataSet_->setLeitorDoResto(nullptr, 0);
        if (estreita)
            sqlEstreito_ = dataSet_->textoSql();
        // An empty search lists every row and stands on the first.  A text chooses the row
        // whose name begins with it; a row that only holds it somewhere is never taken for
        // what was typed.
        escolhida_ = !dataSet_->isEmpty() && (texto.isEmpty() || posicionaNoComeco(texto));
    }
    marcaSelecaoDaLista();
    ajustaExportar();
    if (escolhida_) {
        BtnExportar->setFocus();
    } else {
        // Nothing the search text names: no line stands chosen, the user types on.
        DBGrid1->clearSelection();
        EdLoc->setFocus();
    }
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
    {
        Posicionando lista(posicionando_);
        ds->close();
        ds->setSql(sql);
        for (int i = 0; i < chave.size(); ++i)
            ds->setParametro(QStringLiteral("CHAVE_LOC_%1").arg(i + 1), chave.at(i));
        ds->open();
    }
    marcaSelecaoDaLista();
    if (!ds->isEmpty())
        return true;
    // Deleted (or changed out of the list's conditions) by another station meanwhile: the
    // search again, without that row, and nothing chosen.
    MsgCuidado(QStringLiteral("O registro escolhido não está mais cadastrado: foi excluído ou alterado em outra estação."));
    {
        Posicionando lista(posicionando_);
        ds->close();
        ds->setSql(busca);
        ds->abreGradual(LinhasPorLeitura);
    }
    sqlEstreito_ = ds->textoSql();
    marcaSelecaoDaLista();
    escolhida_ = false;
    DBGrid1->clearSelection();
    ajustaExportar();
    return false;
}

bool FormLoc::escolhe()
{
    db::DataSet *ds = dataSet_;
    if (!ds || !ds->active() || ds->isEmpty())
        return false;
    if (!escolhida_) {
        // No row the search text names nor one the user went to: the list stays, the
        // focus on the lines to pick one.
        DBGrid1->setFocus();
        return false;
    }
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
    {
        Posicionando lista(posicionando_);
        ds->close();
        preparaBusca(QStringLiteral("*"));
        if (ativo) {
            ds->abreGradual(LinhasPorLeitura);
            if (linha > 1)
                ds->setRecNo(linha);
        }
    }
    marcaSelecaoDaLista();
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
