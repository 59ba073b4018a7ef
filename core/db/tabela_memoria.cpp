#include "core/db/tabela_memoria.h"

#include <algorithm>

namespace vx::db {

TabelaMemoria::TabelaMemoria(QObject *parent)
    : Conjunto(parent), m_colacao(QLocale(QLocale::Portuguese, QLocale::Brazil))
{
    m_colacao.setCaseSensitivity(Qt::CaseInsensitive);
}

TabelaMemoria::TabelaMemoria(const QString &nome, QObject *parent) : TabelaMemoria(parent)
{
    setNome(nome);
}

TabelaMemoria::~TabelaMemoria() = default;

void TabelaMemoria::dispara(Evento e)
{
    despacha(*this, e);
}

void TabelaMemoria::adicionaCampo(const QString &nome, TipoCampo tipo, int tamanho)
{
    if (active())
        throw ErroBanco(QStringLiteral("%1: campos são declarados com a tabela fechada.").arg(this->nome()));
    if (defPorNome(nome) >= 0 && def(defPorNome(nome)).slot >= 0)
        throw ErroBanco(QStringLiteral("%1: campo %2 declarado duas vezes.").arg(this->nome(), nome));
    // Declared data fields keep their slots; calculated ones are placed when the table opens.
    m_ordem.resize(size_t(m_nDados));
    for (auto &d : m_defs)
        if (d.calculado)
            d.slot = -1;
    refazTipos();
    defineCampoDados(nome, tipo, ehTextual(tipo) ? tamanho : 0);
}

void TabelaMemoria::copiaEstrutura(const Conjunto &origem)
{
    for (int i = 0; i < origem.contagemCampos(); ++i)
        adicionaCampo(origem.nomeCampo(i), origem.tipoCampo(i), origem.tamanhoCampo(i));
}

void TabelaMemoria::adicionaIndice(const QString &nome, const QString &campos, const QString &decrescentes)
{
    Indice ix;
    ix.nome = nome;
    const QStringList desc = decrescentes.toUpper().split(QLatin1Char(';'), Qt::SkipEmptyParts);
    for (const QString &c : campos.split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
        const int d = defPorNome(c.trimmed());
        if (d < 0 || def(d).calculado)
            throw ErroBanco(QStringLiteral("%1: índice %2 com campo desconhecido '%3'.").arg(this->nome(), nome, c));
        ix.defs.push_back(d);
        ix.desc.push_back(desc.contains(c.trimmed().toUpper()));
    }
    if (ix.defs.empty())
        throw ErroBanco(QStringLiteral("%1: índice %2 sem campos.").arg(this->nome(), nome));
    for (auto &existente : m_indices) {
        if (existente.nome.compare(nome, Qt::CaseInsensitive) == 0) {
            existente = ix;
            return;
        }
    }
    m_indices.push_back(ix);
}

QStringList TabelaMemoria::indices() const
{
    QStringList r;
    for (const auto &ix : m_indices)
        r << ix.nome;
    return r;
}

QString TabelaMemoria::indiceAtivo() const
{
    return m_indiceAtivo < 0 ? QString() : m_indices[size_t(m_indiceAtivo)].nome;
}

void TabelaMemoria::setIndiceAtivo(const QString &nome)
{
    int novo = -1;
    if (!nome.isEmpty()) {
        for (size_t i = 0; i < m_indices.size(); ++i)
            if (m_indices[i].nome.compare(nome, Qt::CaseInsensitive) == 0)
                novo = int(i);
        if (novo < 0)
            throw ErroBanco(QStringLiteral("%1: índice '%2' não existe.").arg(this->nome(), nome));
    }
    if (active())
        verificaNavegacao();
    m_indiceAtivo = novo;
    if (active())
        ordena();
}

int TabelaMemoria::compara(const QVariant &a, const QVariant &b, TipoCampo t) const
{
    if (ehTextual(t) && !a.isNull() && !b.isNull())
        return m_colacao.compare(a.toString(), b.toString());
    return comparaValores(a, b, t, true);
}

int TabelaMemoria::comparaLinhas(const Linha &a, const Linha &b) const
{
    if (m_indiceAtivo >= 0) {
        const Indice &ix = m_indices[size_t(m_indiceAtivo)];
        for (size_t k = 0; k < ix.defs.size(); ++k) {
            const DefCampo &dc = def(ix.defs[k]);
            int r = compara(celulaDe(a, dc.slot), celulaDe(b, dc.slot), dc.tipo);
            if (r != 0)
                return ix.desc[k] ? -r : r;
        }
    }
    return a.seq < b.seq ? -1 : (a.seq > b.seq ? 1 : 0);
}

std::vector<QVariant> TabelaMemoria::chaveDaLinha(const Linha &l) const
{
    std::vector<QVariant> k;
    if (m_indiceAtivo < 0)
        return k;
    const Indice &ix = m_indices[size_t(m_indiceAtivo)];
    k.reserve(ix.defs.size());
    for (int d : ix.defs)
        k.push_back(celulaDe(l, def(d).slot));
    return k;
}

int TabelaMemoria::comparaChaves(const std::vector<QVariant> &a, quint64 seqA, const std::vector<QVariant> &b,
                                 quint64 seqB) const
{
    if (m_indiceAtivo >= 0) {
        const Indice &ix = m_indices[size_t(m_indiceAtivo)];
        for (size_t k = 0; k < ix.defs.size(); ++k) {
            const int r = compara(a[k], b[k], def(ix.defs[k]).tipo);
            if (r != 0)
                return ix.desc[k] ? -r : r;
        }
    }
    return seqA < seqB ? -1 : (seqA > seqB ? 1 : 0);
}

void TabelaMemoria::ordenaTrecho(size_t de)
{
    // Each row's key is read once; the rows are then put in order by moving them.
    guardaEdicao();
    const size_t n = m_linhas.size();
    if (n < 2)
        return;
    struct Chave
    {
        std::vector<QVariant> k;
        quint64 seq;
        size_t linha;
    };
    std::vector<Chave> chaves;
    chaves.reserve(n);
    for (size_t i = 0; i < n; ++i)
        chaves.push_back({chaveDaLinha(m_linhas[i]), m_linhas[i].seq, i});
    auto menor = [this](const Chave &a, const Chave &b) { return comparaChaves(a.k, a.seq, b.k, b.seq) < 0; };
    // The rows before `de` are in order already: the others are sorted and merged in.
    std::sort(chaves.begin() + std::ptrdiff_t(de), chaves.end(), menor);
    if (de > 0)
        std::inplace_merge(chaves.begin(), chaves.begin() + std::ptrdiff_t(de), chaves.end(), menor);
    std::vector<Linha> ordenadas;
    ordenadas.reserve(n);
    int novoAtual = m_atual;
    for (size_t i = 0; i < n; ++i) {
        if (m_atual >= 0 && chaves[i].linha == size_t(m_atual))
            novoAtual = int(i);
        ordenadas.push_back(std::move(m_linhas[chaves[i].linha]));
    }
    m_linhas = std::move(ordenadas);
    m_atual = novoAtual;
}

void TabelaMemoria::ordena()
{
    m_inicioDesordem = SEM_DESORDEM;
    ordenaTrecho(0);
    emit dadosMudaram();
}

void TabelaMemoria::acomodaLinhas()
{
    if (m_inicioDesordem == SEM_DESORDEM)
        return;
    // Rows posted at the end out of the active order since the last look: merged in now.
    const size_t de = m_inicioDesordem;
    m_inicioDesordem = SEM_DESORDEM;
    if (de >= m_linhas.size())
        return;
    const int antes = m_atual;
    ordenaTrecho(de);
    m_eof = m_linhas.empty();
    m_bof = m_atual <= 0;
    if (m_atual >= 0 && size_t(m_atual) + 1 < m_linhas.size())
        m_eof = false;
    if (m_atual != antes)
        emit registroMudou();
}

void TabelaMemoria::depoisDeGravar()
{
    // Moves the posted row to its place in the active order.  A row appended at the end
    // that sorts after the one before it is in place already; one that does not waits at
    // the end with any others until a position is asked for (acomodaLinhas), so that
    // filling a table costs one sort, not a move of every row at every post.
    if (m_atual < 0)
        return;
    guardaEdicao();
    const int ultima = int(m_linhas.size()) - 1;
    const bool noFim = m_atual == ultima;
    if (m_inicioDesordem != SEM_DESORDEM && size_t(m_atual) >= m_inicioDesordem) {
        m_eof = false;   // among the rows waiting at the end
        return;
    }
    const Linha &l = m_linhas[size_t(m_atual)];
    const bool depoisDoAnterior = m_atual == 0 || comparaLinhas(m_linhas[size_t(m_atual - 1)], l) < 0;
    const bool antesDoSeguinte = m_atual == ultima || comparaLinhas(l, m_linhas[size_t(m_atual + 1)]) < 0;
    if (depoisDoAnterior && antesDoSeguinte) {
        m_eof = false;
        m_bof = m_atual == 0;
        return;
    }
    if (noFim) {
        m_inicioDesordem = size_t(m_atual);
        m_eof = false;
        return;
    }
    // A row changed in the middle: moved to its place now.
    Linha movida = std::move(m_linhas[size_t(m_atual)]);
    m_linhas.erase(m_linhas.begin() + m_atual);
    auto pos = std::upper_bound(m_linhas.begin(), m_linhas.end(), movida,
                                [this](const Linha &a, const Linha &b) { return comparaLinhas(a, b) < 0; });
    const int novo = int(pos - m_linhas.begin());
    m_linhas.insert(pos, std::move(movida));
    if (novo != m_atual) {
        m_atual = novo;
        emit registroMudou();
    }
    m_eof = false;
    m_bof = m_atual == 0;
}

void TabelaMemoria::cria()
{
    if (active())
        return;
    if (m_nDados == 0)
        throw ErroBanco(QStringLiteral("%1: a tabela não tem campos.").arg(nome()));
    dispara(Evento::BeforeOpen);
    terminaDefinicao();
    esqueceEdicao();
    m_inicioDesordem = SEM_DESORDEM;
    m_linhas.clear();
    abreLinhas();
    dispara(Evento::AfterOpen);
}

void TabelaMemoria::esvazia()
{
    exigeAtivo();
    cancel();
    esqueceEdicao();
    m_inicioDesordem = SEM_DESORDEM;
    m_linhas.clear();
    m_linhas.shrink_to_fit();
    abreLinhas();
}

std::vector<QVariant> TabelaMemoria::chaveDe(const QVariantList &valores) const
{
    if (m_indiceAtivo < 0)
        throw ErroBanco(QStringLiteral("%1: não há índice ativo para a pesquisa.").arg(nome()));
    const Indice &ix = m_indices[size_t(m_indiceAtivo)];
    if (valores.isEmpty() || size_t(valores.size()) > ix.defs.size())
        throw ErroBanco(QStringLiteral("%1: a chave do índice %2 tem %3 campo(s), foram dados %4 valor(es).")
                            .arg(nome(), ix.nome)
                            .arg(ix.defs.size())
                            .arg(valores.size()));
    std::vector<QVariant> chave;
    for (int k = 0; k < valores.size(); ++k) {
        const DefCampo &dc = def(ix.defs[size_t(k)]);
        chave.push_back(converte(valores[k], dc.tipo));
    }
    return chave;
}

int TabelaMemoria::comparaChave(const Linha &l, const std::vector<QVariant> &chave) const
{
    const Indice &ix = m_indices[size_t(m_indiceAtivo)];
    for (size_t k = 0; k < chave.size(); ++k) {
        const DefCampo &dc = def(ix.defs[k]);
        int r = compara(celulaDe(l, dc.slot), chave[k], dc.tipo);
        if (r != 0)
            return ix.desc[k] ? -r : r;
    }
    return 0;
}

int TabelaMemoria::limiteInferior(const std::vector<QVariant> &chave) const
{
    const_cast<TabelaMemoria *>(this)->acomodaLinhas();
    guardaEdicao();
    int lo = 0, hi = int(m_linhas.size());
    while (lo < hi) {
        const int meio = (lo + hi) / 2;
        if (comparaChave(m_linhas[size_t(meio)], chave) < 0)
            lo = meio + 1;
        else
            hi = meio;
    }
    return lo;
}

bool TabelaMemoria::findKey(const QVariantList &valores)
{
    exigeAtivo();
    verificaNavegacao();
    std::vector<QVariant> chave;
    try {
        chave = chaveDe(valores);
    } catch (const ErroBanco &) {
        if (m_indiceAtivo < 0)
            throw;
        if (valores.isEmpty() || size_t(valores.size()) > m_indices[size_t(m_indiceAtivo)].defs.size())
            throw;
        return false;   // a value that no row of the field's type can hold
    }
    const int pos = limiteInferior(chave);
    if (pos >= int(m_linhas.size()) || comparaChave(m_linhas[size_t(pos)], chave) != 0)
        return false;
    m_bof = false;
    m_eof = false;
    vaiPara(pos);
    return true;
}

void TabelaMemoria::findNearest(const QVariantList &valores)
{
    exigeAtivo();
    verificaNavegacao();
    const std::vector<QVariant> chave = chaveDe(valores);
    if (m_linhas.empty())
        return;
    int pos = limiteInferior(chave);
    if (pos >= int(m_linhas.size()))
        pos = int(m_linhas.size()) - 1;
    m_bof = false;
    m_eof = false;
    vaiPara(pos);
}

void TabelaMemoria::acrescentaDe(const FonteDados &origem)
{
    append();
    try {
        for (int s = 0; s < m_nDados; ++s) {
            const QString &n = def(m_ordem[size_t(s)]).nome;
            if (origem.temCampo(n))
                defineDef(m_ordem[size_t(s)], origem.valorCampo(n));
        }
        post();
    } catch (...) {
        cancel();
        throw;
    }
}

} // namespace vx::db
