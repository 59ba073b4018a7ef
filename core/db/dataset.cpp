#include "core/db/dataset.h"

#include "core/db/conexao.h"
#include "core/db/fb_interno.h"
#include "core/db/ordem_linhas.h"
#include "core/db/parametros_sql.h"
#include "core/db/transacao.h"

#include <QPointer>
#include <QRegularExpression>

#include <algorithm>

using namespace Firebird;

namespace vx::db {

using namespace interno;

namespace {

TipoCampo tipoCampoDe(const Coluna &c)
{
    switch (c.tipo) {
    case SQL_TEXT:
    case SQL_VARYING:
        return c.charset == 1 ? TipoCampo::Binario : TipoCampo::Texto;
    case SQL_SHORT:
    case SQL_LONG:
        return c.escala < 0 ? TipoCampo::Fixo : TipoCampo::Inteiro;
    case SQL_INT64:
        return c.escala < 0 ? TipoCampo::Fixo : TipoCampo::Grande;
    case SQL_FLOAT:
    case SQL_DOUBLE:
    case SQL_D_FLOAT:
        return TipoCampo::Real;
    case SQL_TYPE_DATE:
        return TipoCampo::Data;
    case SQL_TYPE_TIME:
        return TipoCampo::Hora;
    case SQL_TIMESTAMP:
        return TipoCampo::DataHora;
    case SQL_BOOLEAN:
        return TipoCampo::Logico;
    case SQL_BLOB:
        return c.subtipo == 1 ? TipoCampo::Memo : TipoCampo::Binario;
    default:
        return TipoCampo::Texto;
    }
}

// A dataset on no usable connection refuses with the reason (a lost server says so).
[[noreturn]] void recusaSemConexao(const QString &nome, const Conexao *c)
{
    if (c && c->perdida()) {
        ErroBanco e(MsgConexaoPerdida(), 0, isc_att_shutdown);
        e.defineDetalhe(nome);
        throw e;
    }
    throw ErroBanco(QStringLiteral("%1: não há conexão aberta com o banco de dados.").arg(nome));
}

// True when the failure is an update conflict with a concurrent transaction.
bool ehConflito(const IStatus *st)
{
    const ISC_STATUS *v = const_cast<IStatus *>(st)->getErrors();
    if (!v)
        return false;
    for (int i = 0; v[i] != isc_arg_end && i < 40;) {
        const ISC_STATUS tipo = v[i];
        if (tipo == isc_arg_gds && v[i + 1] == isc_update_conflict)
            return true;
        i += tipo == isc_arg_cstring ? 3 : 2;
    }
    return false;
}

// True when the failure names a row another transaction held until the wait ended.
bool ehTravado(const IStatus *st)
{
    const ISC_STATUS *v = const_cast<IStatus *>(st)->getErrors();
    if (!v)
        return false;
    for (int i = 0; v[i] != isc_arg_end && i < 40;) {
        const ISC_STATUS tipo = v[i];
        if (tipo == isc_arg_gds && (v[i + 1] == isc_lock_timeout || v[i + 1] == isc_lock_conflict))
            return true;
        i += tipo == isc_arg_cstring ? 3 : 2;
    }
    return false;
}

} // namespace

// A statement of the dataset, prepared once (taken from the connection's kept statements
// and given back to them when the dataset lets it go).
struct Comando
{
    QString texto;
    SqlPosicional pos;
    std::unique_ptr<Preparado> p;
    Conexao *dono = nullptr;   // the connection p came from
    // Where each parameter takes its value: a field's slot, new or old value.
    struct Fonte
    {
        int slot;
        bool antigo;
    };
    std::vector<Fonte> mapa;
    int geracaoMapa = -1;
    // Output columns (select, RETURNING, refresh) -> slot of the field of the same name.
    std::vector<int> destino;
    int geracaoDestino = -1;

    // An insert of one row of values: it writes that row or fails.
    bool umaLinha = false;

    ~Comando() { solta(); }
    bool vazio() const { return texto.trimmed().isEmpty(); }
    void define(const QString &t)
    {
        if (t == texto)
            return;
        solta();
        texto = t;
        pos = TraduzParametros(t);
        static const QRegularExpression insercao(QStringLiteral("^\\s*insert\\s+into\\s+[^(]+\\([^)]*\\)\\s*values\\s*\\("),
                                                 QRegularExpression::CaseInsensitiveOption);
        umaLinha = insercao.match(t).hasMatch();
    }
    void solta()
    {
        if (p) {
            if (dono)
                dono->devolvePreparado(std::move(p));
            p.reset();
        }
        dono = nullptr;
        mapa.clear();
        geracaoMapa = -1;
        destino.clear();
        geracaoDestino = -1;
    }
    void prepara(Conexao *conexao, ITransaction *tr)
    {
        if (p)
            return;
        p = conexao->tomaPreparado(tr, pos.sql);
        dono = conexao;
        if (p->entrada.contagem() != pos.nomes.size()) {
            const int n = p->entrada.contagem();
            solta();
            throw ErroBanco(QStringLiteral("O comando tem %1 parâmetro(s) sem nome: %2").arg(n - pos.nomes.size()).arg(texto));
        }
    }
};

struct DataSet::Privado
{
    Conexao *conexao = nullptr;
    Transacao *transacao = nullptr;
    QStringList linhasSql;
    Comando select, insere, altera, exclui, atualiza;
    // The row-version column the guard compares, and the modify and delete without that term
    // for a select that does not read the column.
    QString colunaVersao;
    Comando alteraSemVersao, excluiSemVersao;
    QHash<QString, QVariant> parametros;   // upper-case name -> value
    QPointer<DataSet> master;
    QMetaObject::Connection ligacaoMestre1, ligacaoMestre2;
    int geracaoCampos = 0;
    int afetadas = -1;
    bool conflito = false;
    bool emUso = false;
    bool releAposGravar = false;
    bool carregando = false;
    // A select read gradually: its open cursor and how many rows each read takes.
    Firebird::IResultSet *cursor = nullptr;
    int lote = 0;
    // Read forward only (abreSoAdiante): the rows held are let go when the next are read.
    bool soAdiante = false;
    // The reader of the rest (setLeitorDoResto), the select text it serves, the rows asked at
    // once that make it worth its sort; its select, and whether the cursor is that select's.
    LeitorDoResto leitorResto;
    QString textoDoLeitor;
    int minimoResto = 0;
    Comando resto;
    bool lendoResto = false;
    // The rest sorted here (SelectDoResto::ordem): its fields' order, then, once read, every
    // row of it in the table's order, the order they are handed out in and the next one.
    std::vector<ParteOrdemLinha> ordemResto;
    LinhasEmBlocos<LinhaCompacta> pendentes;
    std::vector<uint32_t> ordemPendentes;
    size_t proximoPendente = 0;

    void soltaPendentes()
    {
        ordemResto.clear();
        LinhasEmBlocos<LinhaCompacta>().swap(pendentes);
        std::vector<uint32_t>().swap(ordemPendentes);
        proximoPendente = 0;
    }

    void soltaTudo()
    {
        select.solta();
        resto.solta();
        insere.solta();
        altera.solta();
        exclui.solta();
        atualiza.solta();
        alteraSemVersao.solta();
        excluiSemVersao.solta();
    }
};

DataSet::DataSet(QObject *parent) : Conjunto(parent), d(std::make_unique<Privado>()) {}

DataSet::DataSet(Conexao *conexao, Transacao *transacao, const QString &nome, QObject *parent)
    : DataSet(parent)
{
    setNome(nome);
    setConexao(conexao);
    setTransacao(transacao);
}

DataSet::~DataSet()
{
    // No events: the handlers may belong to objects already gone.
    soltaCursor();
    if (d->master)
        setMaster(nullptr);
    d->soltaTudo();
    if (d->transacao)
        d->transacao->desvincula(this);
    if (d->conexao)
        d->conexao->desregistra(this);
}

Conexao *DataSet::conexao() const { return d->conexao; }
Transacao *DataSet::transacao() const { return d->transacao; }

void DataSet::setConexao(Conexao *c)
{
    if (c == d->conexao)
        return;
    if (active())
        close();
    d->soltaTudo();
    if (d->conexao)
        d->conexao->desregistra(this);
    d->conexao = c;
    if (c)
        c->registra(this);
}

void DataSet::setTransacao(Transacao *t)
{
    if (t == d->transacao)
        return;
    if (active())
        close();
    if (d->transacao)
        d->transacao->desvincula(this);
    d->transacao = t;
    if (t) {
        t->vincula(this);
        if (!d->conexao && t->conexao())
            setConexao(t->conexao());
    }
}

void DataSet::transacaoEncerrada()
{
    close();
}

void DataSet::soltaCursor()
{
    d->lendoResto = false;
    d->soltaPendentes();
    if (!d->cursor)
        return;
    // The cursor dies with its transaction; releasing the interface is all that is left.
    d->cursor->release();
    d->cursor = nullptr;
}

void DataSet::linhasDescartadas()
{
    d->soAdiante = false;
    soltaCursor();
}

void DataSet::conexaoEncerrada()
{
    if (active()) {
        try {
            close();
        } catch (...) {
        }
    }
    d->soltaTudo();
}

void DataSet::transacaoDestruida()
{
    fechaLinhas();
    d->transacao = nullptr;
}

void DataSet::conexaoDestruida()
{
    fechaLinhas();
    d->soltaTudo();
    d->conexao = nullptr;
}

// --- statements ---

QStringList DataSet::sql() const { return d->linhasSql; }
QString DataSet::textoSql() const { return d->linhasSql.join(QLatin1Char('\n')); }

void DataSet::alteraSelect(const QString &novo)
{
    if (active())
        close();
    d->select.define(novo);
}

void DataSet::setSql(const QStringList &linhas)
{
    d->linhasSql = linhas;
    alteraSelect(textoSql());
}

void DataSet::setSql(const QString &texto)
{
    setSql(texto.split(QLatin1Char('\n')));
}

void DataSet::adicionaSql(const QString &linha)
{
    d->linhasSql << linha;
    alteraSelect(textoSql());
}

void DataSet::limpaSql()
{
    d->linhasSql.clear();
    alteraSelect(QString());
}

QString DataSet::insertSql() const { return d->insere.texto; }
QString DataSet::modifySql() const { return d->altera.texto; }
QString DataSet::deleteSql() const { return d->exclui.texto; }
QString DataSet::refreshSql() const { return d->atualiza.texto; }
void DataSet::setInsertSql(const QString &s) { d->insere.define(s); }
void DataSet::setModifySql(const QString &s) { d->altera.define(s); }
void DataSet::setDeleteSql(const QString &s) { d->exclui.define(s); }
void DataSet::setRefreshSql(const QString &s) { d->atualiza.define(s); }
void DataSet::setColunaVersao(const QString &coluna) { d->colunaVersao = coluna.toUpper(); }
QString DataSet::colunaVersao() const { return d->colunaVersao; }
void DataSet::setReleAposGravar(bool rele) { d->releAposGravar = rele; }
bool DataSet::releAposGravar() const { return d->releAposGravar; }

void DataSet::setParametro(const QString &nome, const QVariant &v)
{
    d->parametros.insert(nome.toUpper(), v);
}

QVariant DataSet::parametro(const QString &nome) const
{
    return d->parametros.value(nome.toUpper());
}

void DataSet::limpaParametros()
{
    d->parametros.clear();
}

QStringList DataSet::nomesParametros() const
{
    return d->select.pos.nomes;
}

void DataSet::setMaster(DataSet *master)
{
    if (d->master == master)
        return;
    if (d->master) {
        disconnect(d->ligacaoMestre1);
        disconnect(d->ligacaoMestre2);
    }
    d->master = master;
    if (master) {
        d->ligacaoMestre1 = connect(master, &Conjunto::registroMudou, this, [this] { mestreMudou(); });
        d->ligacaoMestre2 = connect(master, &Conjunto::dadosMudaram, this, [this] {
            if (d->master && d->master->estado() == Estado::Navegacao)
                mestreMudou();
        });
    }
}

DataSet *DataSet::master() const { return d->master; }

void DataSet::mestreMudou()
{
    if (!active() || d->carregando)
        return;
    verificaNavegacao();
    reconsulta();
}

int DataSet::linhasAfetadas() const { return d->afetadas; }
bool DataSet::conflito() const { return d->conflito; }
bool DataSet::emUso() const { return d->emUso; }

// --- open / close ---

void DataSet::setActive(bool a)
{
    if (a)
        open();
    else
        close();
}

void DataSet::open()
{
    abre(0);
}

void DataSet::abreGradual(int lote)
{
    abre(lote > 0 ? lote : 1);
}

void DataSet::abreVazio()
{
    abre(-1);
}

void DataSet::abreSoAdiante(int lote)
{
    d->soAdiante = true;
    try {
        abre(lote > 0 ? lote : 1);
    } catch (...) {
        d->soAdiante = false;
        throw;
    }
}

bool DataSet::temMaisLinhas() const
{
    return haMaisLinhas();
}

bool DataSet::haMaisLinhas() const
{
    return d->cursor != nullptr || d->proximoPendente < d->ordemPendentes.size();
}

void DataSet::abre(int lote)
{
    if (active())
        return;
    dispara(Evento::BeforeOpen);
    if (active())
        return;
    if (!d->conexao || !d->conexao->conectado())
        recusaSemConexao(nome(), d->conexao);
    if (!d->transacao)
        throw ErroBanco(QStringLiteral("%1: o conjunto de dados não tem transação.").arg(nome()));
    if (d->select.vazio())
        throw ErroBanco(QStringLiteral("%1: o conjunto de dados não tem comando de seleção.").arg(nome()));
    if (!d->transacao->ativa())
        d->transacao->inicia();
    carrega(lote);
    abreLinhas();
    dispara(Evento::AfterOpen);
}

void DataSet::carrega(int lote)
{
    soltaCursor();
    esqueceEdicao();
    ITransaction *tr = d->transacao->handle();
    Comando &c = d->select;
    c.prepara(d->conexao, tr);
    if (c.p->tipo != isc_info_sql_stmt_select && c.p->tipo != isc_info_sql_stmt_select_for_upd) {
        c.solta();
        throw ErroBanco(QStringLiteral("%1: o comando de seleção não é uma consulta: %2").arg(nome(), c.texto));
    }
    // Fields: one per output column, named by its alias; repeated names get _1, _2 ...
    iniciaDefinicao();
    const int nCols = c.p->saida.contagem();
    for (int i = 0; i < nCols; ++i) {
        const Coluna &col = c.p->saida.coluna(i);
        QString n = QString::fromUtf8(col.nome);
        if (n.isEmpty())
            n = QString::fromUtf8(col.campo);
        if (defPorNome(n) >= 0 && def(defPorNome(n)).slot >= 0) {
            int k = 1;
            while (defPorNome(n + QLatin1Char('_') + QString::number(k)) >= 0
                   && def(defPorNome(n + QLatin1Char('_') + QString::number(k))).slot >= 0)
                ++k;
            n += QLatin1Char('_') + QString::number(k);
        }
        const TipoCampo t = tipoCampoDe(col);
        defineCampoDados(n, t, t == TipoCampo::Texto ? col.tamanhoTexto() : 0);
    }
    terminaDefinicao();
    ++d->geracaoCampos;
    if (lote < 0) {
        // Opened empty, for appending: the select is not run.
        m_linhas.clear();
        m_linhas.shrink_to_fit();
        d->lote = 0;
        return;
    }

    ligaSelect(c, {});

    // The result into memory: all of it, or the first rows with the cursor left open.
    m_linhas.clear();
    m_linhas.shrink_to_fit();
    d->lote = lote;
    AntesDoComando();
    ThrowStatusWrapper &st = StatusDaThread();
    try {
        c.p->avisaExecucao();
        d->cursor = c.p->stmt->openCursor(&st, tr, c.p->entrada.metadados(), c.p->entrada.buffer(), c.p->saida.metadados(), 0);
    } catch (const FbException &e) {
        Lanca(e, QStringLiteral("%1: falha ao ler os registros.").arg(nome()));
    }
    try {
        le(lote);
    } catch (...) {
        m_linhas.clear();
        throw;
    }
}

void DataSet::ligaSelect(Comando &c, const QVariantMap &outros)
{
    IAttachment *anexo = d->conexao->anexo();
    ITransaction *tr = d->transacao->handle();
    // Parameters: a value given here, else the one set, else the master's field, else null.
    for (int i = 0; i < c.pos.nomes.size(); ++i) {
        const QString &n = c.pos.nomes[i];
        QVariant v;
        auto dado = outros.constFind(n);
        auto it = d->parametros.constFind(n);
        if (dado != outros.constEnd()) {
            v = dado.value();
        } else if (it != d->parametros.constEnd()) {
            v = it.value();
        } else if (d->master && d->master->active()) {
            if (Campo *mc = d->master->procuraCampo(n))
                v = mc->valor();
        }
        c.p->entrada.define(i, v, anexo, tr);
    }
}

int DataSet::le(int quantos)
{
    if (d->lendoResto && !d->ordemResto.empty())
        return leOrdenadas(quantos);
    Comando &c = d->lendoResto ? d->resto : d->select;
    IAttachment *anexo = d->conexao->anexo();
    ITransaction *tr = d->transacao->handle();
    const int nCols = c.p->saida.contagem();
    const int nSlots = quantidadeSlots();
    // Each row is packed straight from the fetched buffer; the calculated fields after the
    // columns start null.
    MontaLinha monta;
    if (quantos <= 0)
        monta.emBlocos();   // every row left: many, read together
    ThrowStatusWrapper &st = StatusDaThread();
    int lidas = 0;
    try {
        unsigned char *buf = c.p->saida.buffer();
        while (quantos <= 0 || lidas < quantos) {
            if (d->cursor->fetchNext(&st, buf) != IStatus::RESULT_OK) {
                d->cursor->close(&st);
                d->cursor = nullptr;
                break;
            }
            monta.comeca();
            for (int i = 0; i < nCols && i < nSlots; ++i)
                c.p->saida.empacota(i, m_tipos[size_t(i)], monta, anexo, tr);
            for (int s = nCols; s < nSlots; ++s)
                monta.nulo();
            Linha l;
            l.dados = monta.termina();
            m_linhas.push_back(std::move(l));
            ++lidas;
        }
    } catch (const FbException &e) {
        soltaCursor();
        Lanca(e, QStringLiteral("%1: falha ao ler os registros.").arg(nome()));
    } catch (...) {
        soltaCursor();
        throw;
    }
    return lidas;
}

bool DataSet::buscaMaisLinhas()
{
    if (!haMaisLinhas() || !active() || !d->transacao || !d->transacao->ativa())
        return false;
    if (d->soAdiante && m_estado == Estado::Navegacao && m_atual == int(m_linhas.size()) - 1) {
        // Walking forward past the rows held: they go, the next ones take their place.
        esqueceEdicao();
        m_linhaCalc = -1;
        m_calc.clear();
        m_linhas.clear();
        m_atual = -1;
        m_antigos.clear();
        m_antigosValidos = false;
        const int lidas = le(d->lote);
        if (lidas == 0)
            return false;
        m_eof = false;
        emit dadosMudaram();
        return true;
    }
    const int antes = int(m_linhas.size());
    const int lidas = le(d->lote);
    if (lidas == 0)
        return false;
    if (m_eof && m_atual == antes - 1)
        m_eof = false;   // the rows after the current one are there now
    emit linhasAcrescidas(antes, antes + lidas - 1);
    return true;
}

void DataSet::buscaLinhasAte(int total)
{
    // Walking forward only, the rows held go as the next are read: page by page.
    if (d->soAdiante) {
        Conjunto::buscaLinhasAte(total);
        return;
    }
    if (!haMaisLinhas() || !active() || !d->transacao || !d->transacao->ativa())
        return;
    const int antes = int(m_linhas.size());
    if (total >= 0 && antes >= total)
        return;
    if (d->leitorResto && !d->lendoResto && (total < 0 || total - antes >= d->minimoResto))
        passaAoResto();
    // Whole pages, as buscaMais reads them; every row left when total < 0 (le(0)).
    const int lote = std::max(1, d->lote);
    const int lidas = le(total < 0 ? 0 : (total - antes + lote - 1) / lote * lote);
    if (lidas == 0)
        return;
    if (m_eof && m_atual == antes - 1)
        m_eof = false;
    emit linhasAcrescidas(antes, antes + lidas - 1);
}

void DataSet::setLeitorDoResto(LeitorDoResto leitor, int minimo)
{
    d->leitorResto = std::move(leitor);
    d->textoDoLeitor = d->leitorResto ? d->select.texto : QString();
    d->minimoResto = std::max(1, minimo);
}

bool DataSet::lendoResto() const
{
    return d->lendoResto;
}

namespace {

// Whether two selects give their columns alike (kind, scale, room, character set), so that
// rows of one are packed as rows of the other: all of b's, and a has `mais` columns more.
bool mesmasColunas(const Mensagem &a, const Mensagem &b, int mais = 0)
{
    if (a.contagem() != b.contagem() + mais)
        return false;
    for (int i = 0; i < b.contagem(); ++i) {
        const Coluna &x = a.coluna(i);
        const Coluna &y = b.coluna(i);
        if (x.tipo != y.tipo || x.subtipo != y.subtipo || x.escala != y.escala || x.tamanho != y.tamanho
            || x.charset != y.charset)
            return false;
    }
    return true;
}

} // namespace

void DataSet::passaAoResto()
{
    if (d->textoDoLeitor != d->select.texto || m_linhas.empty() || m_estado != Estado::Navegacao || !d->select.p)
        return;
    // The rows from here on are read through the reader's select; whatever keeps it from
    // running leaves them to the cursor, which reads the same rows.
    SelectDoResto r;
    try {
        r = d->leitorResto(*this);
    } catch (const ErroBanco &) {
        return;
    }
    if (r.sql.trimmed().isEmpty())
        return;
    // Sorted here: by fields the rows are sorted by (see ordem_linhas.h).
    std::vector<ParteOrdemLinha> partes;
    for (const ParteOrdem &p : r.ordem) {
        const int s = slotDeDados(p.campo);
        if (s < 0 || s >= d->select.p->saida.contagem() || !OrdenavelNoPrograma(m_tipos[size_t(s)]))
            return;
        partes.push_back({s, p.desc});
    }
    QVariantMap valores;
    for (auto it = r.parametros.cbegin(); it != r.parametros.cend(); ++it)
        valores.insert(it.key().toUpper(), it.value());
    ITransaction *tr = d->transacao->handle();
    Comando &c = d->resto;
    IResultSet *novo = nullptr;
    try {
        c.define(r.sql);
        c.prepara(d->conexao, tr);
        if (!c.p->consulta() || !mesmasColunas(c.p->saida, d->select.p->saida, partes.empty() ? 0 : 1))
            return;
        if (!partes.empty()) {
            // Its last column is the row's DB_KEY.
            const Coluna &k = c.p->saida.coluna(c.p->saida.contagem() - 1);
            if (k.tipo != SQL_TEXT || k.charset != 1 || k.tamanho != 8)
                return;
        }
        ligaSelect(c, valores);
        AntesDoComando();
        c.p->avisaExecucao();
        novo = c.p->stmt->openCursor(&StatusDaThread(), tr, c.p->entrada.metadados(), c.p->entrada.buffer(),
                                     c.p->saida.metadados(), 0);
    } catch (const ErroBanco &) {
        return;
    } catch (const FbException &) {
        return;
    }
    try {
        d->cursor->close(&StatusDaThread());
    } catch (const FbException &) {
        d->cursor->release();
    }
    d->cursor = novo;
    d->lendoResto = true;
    d->ordemResto = std::move(partes);
}

int DataSet::leOrdenadas(int quantos)
{
    if (d->cursor)
        ordenaResto();
    int lidas = 0;
    const size_t total = d->ordemPendentes.size();
    // Their room in the dataset made at once (in large pages when they are many).
    const size_t vao = total - d->proximoPendente;
    m_linhas.reserve(m_linhas.size() + (quantos <= 0 ? vao : std::min(vao, size_t(quantos))));
    while ((quantos <= 0 || lidas < quantos) && d->proximoPendente < total) {
        // The rows are taken in the order's sequence, scattered over their blocks: the one a
        // few steps ahead is asked for now.
        constexpr size_t Adiante = 16;
        if (d->proximoPendente + Adiante < total)
            __builtin_prefetch(&d->pendentes[d->ordemPendentes[d->proximoPendente + Adiante]], 1);
        Linha l;
        l.dados = std::move(d->pendentes[d->ordemPendentes[d->proximoPendente++]]);
        m_linhas.push_back(std::move(l));
        ++lidas;
    }
    if (d->proximoPendente == d->ordemPendentes.size()) {
        // All handed out: their room goes.
        LinhasEmBlocos<LinhaCompacta>().swap(d->pendentes);
        std::vector<uint32_t>().swap(d->ordemPendentes);
        d->proximoPendente = 0;
    }
    return lidas;
}

void DataSet::ordenaResto()
{
    // Every row of the rest, packed as le() packs them, with its place in the table.
    Comando &c = d->resto;
    IAttachment *anexo = d->conexao->anexo();
    ITransaction *tr = d->transacao->handle();
    const int nCols = c.p->saida.contagem() - 1;
    const int nSlots = quantidadeSlots();
    const unsigned chave = c.p->saida.coluna(nCols).deslocamento;
    LinhasEmBlocos<LinhaCompacta> linhas;
    PosicoesDasLinhas posicoes;
    MontaLinha monta;
    monta.emBlocos();
    ThrowStatusWrapper &st = StatusDaThread();
    try {
        unsigned char *buf = c.p->saida.buffer();
        while (d->cursor->fetchNext(&st, buf) == IStatus::RESULT_OK) {
            monta.comeca();
            for (int i = 0; i < nCols && i < nSlots; ++i)
                c.p->saida.empacota(i, m_tipos[size_t(i)], monta, anexo, tr);
            for (int s = nCols; s < nSlots; ++s)
                monta.nulo();
            linhas.push_back(monta.termina());
            posicoes.push_back(PosicaoDoDbKey(buf + chave));
        }
        d->cursor->close(&st);
        d->cursor = nullptr;
    } catch (const FbException &e) {
        soltaCursor();
        Lanca(e, QStringLiteral("%1: falha ao ler os registros.").arg(nome()));
    } catch (...) {
        soltaCursor();
        throw;
    }
    d->ordemPendentes = OrdemDasLinhas(linhas, posicoes, m_tipos.data(), nSlots, d->ordemResto);
    d->pendentes.swap(linhas);
    d->proximoPendente = 0;
}

void DataSet::reconsulta()
{
    exigeAtivo();
    verificaNavegacao();
    if (!d->transacao || !d->transacao->ativa())
        throw ErroBanco(QStringLiteral("%1: a transação não está ativa.").arg(nome()));
    const int recno = recNo();
    d->carregando = true;
    try {
        carrega(d->lote);
    } catch (...) {
        d->carregando = false;
        fechaLinhas();
        throw;
    }
    d->carregando = false;
    abreLinhas();
    if (recno > 1 && recno <= int(m_linhas.size()))
        setRecNo(recno);
}

// --- writing ---

void DataSet::dispara(Evento e)
{
    despacha(*this, e);
}

void DataSet::exigeInclusao()
{
    if (d->insere.vazio())
        throw ErroBanco(QStringLiteral("%1: o conjunto de dados não permite inclusão (não tem comando de inclusão).").arg(nome()));
}

void DataSet::exigeExclusao()
{
    if (d->exclui.vazio())
        throw ErroBanco(QStringLiteral("%1: o conjunto de dados não permite exclusão (não tem comando de exclusão).").arg(nome()));
}

int DataSet::slotDeDados(const QString &n) const
{
    const int dd = defPorNome(n);
    return dd < 0 || def(dd).calculado ? -1 : def(dd).slot;
}

void DataSet::mapeia(Comando &c)
{
    if (c.geracaoMapa == d->geracaoCampos)
        return;
    c.mapa.clear();
    for (const QString &n : c.pos.nomes) {
        int slot = slotDeDados(n);
        bool antigo = false;
        if (slot < 0 && n.startsWith(QLatin1String("OLD_"))) {
            slot = slotDeDados(n.mid(4));
            antigo = true;
        }
        if (slot < 0)
            throw ErroBanco(QStringLiteral("%1: o parâmetro :%2 não corresponde a nenhum campo (comando: %3).")
                                .arg(nome(), n, c.texto));
        c.mapa.push_back({slot, antigo});
    }
    c.destino.clear();
    for (int i = 0; i < c.p->saida.contagem(); ++i)
        c.destino.push_back(slotDeDados(QString::fromUtf8(c.p->saida.coluna(i).nome)));
    c.geracaoMapa = d->geracaoCampos;
}

void DataSet::ligaParametros(Comando &c)
{
    if (!d->transacao || !d->transacao->ativa())
        throw ErroBanco(QStringLiteral("%1: a transação não está ativa.").arg(nome()));
    if (!d->conexao || !d->conexao->conectado())
        recusaSemConexao(nome(), d->conexao);
    IAttachment *anexo = d->conexao->anexo();
    ITransaction *tr = d->transacao->handle();
    c.prepara(d->conexao, tr);
    mapeia(c);
    // The row being written is read in place (no copy of each value).
    const bool emEdicao = m_atual >= 0 && m_linhaEdicao == m_atual;
    for (size_t i = 0; i < c.mapa.size(); ++i) {
        const Comando::Fonte &f = c.mapa[i];
        if (!f.antigo && emEdicao)
            c.p->entrada.define(int(i), m_edicao[size_t(f.slot)], anexo, tr);
        else
            c.p->entrada.define(int(i), f.antigo ? valorAntigoSlot(f.slot) : valorSlot(f.slot), anexo, tr);
    }
}

void DataSet::copiaSaida(Comando &c)
{
    IAttachment *anexo = d->conexao->anexo();
    ITransaction *tr = d->transacao->handle();
    for (int i = 0; i < c.p->saida.contagem(); ++i) {
        const int s = c.destino[size_t(i)];
        if (s >= 0)
            defineCelula(m_atual, s, Converte(c.p->saida.le(i, anexo, tr), def(m_ordem[size_t(s)]).tipo, def(m_ordem[size_t(s)]).tamanho));
    }
    m_linhas[size_t(m_atual)].calculada = false;
}

void DataSet::executaEscrita(Comando &c, const QString &oque)
{
    d->afetadas = -1;
    d->conflito = false;
    d->emUso = false;
    AntesDoComando();
    if (d->transacao && d->transacao->ativa())
        d->transacao->preparaEscrita();
    ligaParametros(c);
    ITransaction *tr = d->transacao->handle();
    const bool temSaida = c.p->saida.contagem() > 0;
    ThrowStatusWrapper &st = StatusDaThread();
    try {
        c.p->avisaExecucao();
        c.p->stmt->execute(&st, tr, c.p->entrada.metadados(), c.p->entrada.buffer(), temSaida ? c.p->saida.metadados() : nullptr,
                        temSaida ? c.p->saida.buffer() : nullptr);
        // An insert of one row of values writes that row or fails: no need to ask the
        // server (one more round trip) how many rows it wrote.
        d->afetadas = c.umaLinha ? 1 : int(c.p->stmt->getAffectedRecords(&st));
    } catch (const FbException &e) {
        if (ehConflito(e.getStatus())) {
            // The row was changed by a transaction that committed after ours began: the
            // statement was undone, nothing is written.
            d->afetadas = 0;
            d->conflito = true;
            d->emUso = ehTravado(e.getStatus());
            return;
        }
        Lanca(e, QStringLiteral("%1: falha na %2.").arg(nome(), oque));
    }
    if (temSaida && d->afetadas > 0)
        copiaSaida(c);   // RETURNING
}

bool DataSet::releLinha()
{
    Comando &r = d->atualiza;
    if (!d->releAposGravar || r.vazio() || d->afetadas <= 0)
        return false;
    ligaParametros(r);
    ITransaction *tr = d->transacao->handle();
    ThrowStatusWrapper &st = StatusDaThread();
    IResultSet *rs = nullptr;
    try {
        r.p->avisaExecucao();
        rs = r.p->stmt->openCursor(&st, tr, r.p->entrada.metadados(), r.p->entrada.buffer(), r.p->saida.metadados(), 0);
        const bool achou = rs->fetchNext(&st, r.p->saida.buffer()) == IStatus::RESULT_OK;
        if (achou)
            copiaSaida(r);
        rs->close(&st);
        rs = nullptr;
    } catch (const FbException &e) {
        if (rs)
            rs->release();
        Lanca(e, QStringLiteral("%1: falha ao reler o registro gravado.").arg(nome()));
    }
    return true;
}

void DataSet::gravaInsercao()
{
    exigeInclusao();
    executaEscrita(d->insere, QStringLiteral("inclusão"));
    // The inserted row is the row as stored now: its values are its old values (once more
    // after a re-read, which names the row by them).
    valoresLinhaEm(m_atual, m_antigos);
    m_antigosValidos = true;
    if (releLinha())
        valoresLinhaEm(m_atual, m_antigos);
}

Comando &DataSet::comandoGuardado(Comando &c, Comando &semVersao)
{
    const QString &v = d->colunaVersao;
    if (v.isEmpty() || slotDeDados(v) >= 0 || !c.texto.contains(QStringLiteral(":OLD_") + v, Qt::CaseInsensitive))
        return c;
    // A select of chosen columns without the version: the guard stays the key, the stamp and
    // the state, as it was before rows had versions.
    QString texto = c.texto;
    texto.remove(QRegularExpression(QStringLiteral("\\s+and\\s+%1\\s+(=|is\\s+not\\s+distinct\\s+from)\\s+:OLD_%1\\b")
                                        .arg(QRegularExpression::escape(v)),
                                    QRegularExpression::CaseInsensitiveOption));
    semVersao.define(texto);
    return semVersao;
}

void DataSet::gravaAlteracao()
{
    if (d->altera.vazio())
        throw ErroBanco(QStringLiteral("%1: o conjunto de dados não permite alteração (não tem comando de alteração).").arg(nome()));
    executaEscrita(comandoGuardado(d->altera, d->alteraSemVersao), QStringLiteral("alteração"));
    // The old values stay those of the edit (see the header).
    releLinha();
}

void DataSet::gravaExclusao()
{
    exigeExclusao();
    executaEscrita(comandoGuardado(d->exclui, d->excluiSemVersao), QStringLiteral("exclusão"));
}

void AbreVazio(DataSet *ds, const QStringList &sql)
{
    ds->close();
    ds->limpaParametros();
    ds->setSql(sql);
    ds->abreVazio();
}

void ReabreCom(DataSet *ds, const QStringList &sql, const QVariantMap &parametros)
{
    const bool mesmo = ds->active() && ds->sql() == sql && ds->transacao() && ds->transacao()->ativa();
    if (!mesmo)
        ds->close();
    ds->limpaParametros();
    if (!mesmo)
        ds->setSql(sql);
    for (auto it = parametros.cbegin(); it != parametros.cend(); ++it)
        ds->setParametro(it.key(), it.value());
    if (mesmo)
        ds->reconsulta();
    else
        ds->open();
}

} // namespace vx::db
