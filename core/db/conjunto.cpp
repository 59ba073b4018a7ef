/*
 * Keeps a dataset's rows in memory in packed form and gives typed access to the current one, with
 * navigation, searching and editing on top. Fields are known by definition (m_defs) and placed in
 * rows by slot, data fields first and calculated ones after them. A single row at a time is
 * unpacked for writing in m_edicao, and it goes back to packed form before another is written.
 * Calculated values are worked out when first read, by the CalcFields event. Navigation first
 * settles a pending edit (posted if changed, cancelled if not), then vaiPara moves m_atual and
 * tells the listeners. Reading more rows and writing them to their source go through calls such as
 * buscaMaisLinhas and gravaInsercao, made before the rows in memory change.
 */
#include "core/db/conjunto.h"

#include <atomic>

namespace vx::db {

// Numbers start at 1, so 0 never stands for a real layout until the counter wraps. The atomic
// counter is shared by the whole process: two sets never get the same number, even when opened
// from different threads.
quint64 NovaGeracaoCampos()
{
    static std::atomic<quint64> ultima{0};
    return ++ultima;
}

Conjunto::Conjunto(QObject *parent) : QObject(parent) {}

Conjunto::~Conjunto() = default;

QStringList Conjunto::nomesCampos() const
{
    QStringList r;
    for (int i = 0; i < contagemCampos(); ++i)
        r << nomeCampo(i);
    return r;
}

// A definition that exists without a slot (declared, but not in the open select) counts as not
// found here, as an unknown name does: indiceCampo gives -1 for both.
QVariant Conjunto::valorCampo(const QString &nome) const
{
    const int i = indiceCampo(nome);
    if (i < 0)
        throw ErroBanco(QStringLiteral("%1: campo '%2' não encontrado.").arg(this->nome(), nome));
    return valor(i);
}

QString Conjunto::textoCampo(const QString &nome) const
{
    const int i = indiceCampo(nome);
    if (i < 0)
        throw ErroBanco(QStringLiteral("%1: campo '%2' não encontrado.").arg(this->nome(), nome));
    return texto(i);
}

// --- field definitions ---

int Conjunto::defPorNome(const QString &nome) const
{
    // Definitions are stored under their upper-case key, so this first look-up hits for upper-case
    // names and for spellings already asked for once.
    auto it = m_porNome.constFind(nome);
    if (it != m_porNome.constEnd())
        return it.value();
    it = m_porNome.constFind(nome.toUpper());
    if (it == m_porNome.constEnd())
        return -1;
    // A name spelt in another case ("TotalLiq") is kept as it was asked for, so the next
    // look-up finds it at once (a definition is never taken away).
    const int d = it.value();
    // The index was copied out first because the insert may invalidate `it`. Even a const look-up
    // can thus change the hash, so two threads must not look names up in the same set at once.
    const_cast<Conjunto *>(this)->m_porNome.insert(nome, d);
    return d;
}

// Starts a new layout: call this, then defineCampoDados for each column in order, then
// terminaDefinicao. Definitions stay, with their formats, labels and Campo objects; they only lose
// their slot, so a field missing from the new select ends at -1.
void Conjunto::iniciaDefinicao()
{
    for (auto &d : m_defs)
        d.slot = -1;
    m_ordem.clear();
    m_nDados = 0;
    refazTipos();
}

// Rebuilds what is derived from m_ordem. Packed rows can only be read with the types they were
// packed with, so the layout must not change while rows are held. m_nulos comes after m_tipos
// because valoresNulos reads it, and the new generation number marks anything worked out for the
// older layout as stale.
void Conjunto::refazTipos()
{
    m_tipos.clear();
    m_tipos.reserve(m_ordem.size());
    for (int d : m_ordem)
        m_tipos.push_back(m_defs[size_t(d)].tipo);
    m_nulos = valoresNulos();
    m_geracao = NovaGeracaoCampos();
}

// Finds or creates the definition of a name and returns its index, which stays good for the life
// of the set because definitions are only appended. A new one may move the whole m_defs vector, so
// a DefCampo reference must not be held across this call; the Campo itself lives on the heap and
// keeps its address.
int Conjunto::garanteDef(const QString &n)
{
    const QString chave = n.toUpper();
    int d = defPorNome(chave);
    if (d < 0) {
        DefCampo nd;
        nd.nome = n;
        nd.chave = chave;
        d = int(m_defs.size());
        nd.campo = std::make_unique<Campo>(this, d);
        m_defs.push_back(std::move(nd));
        m_porNome.insert(chave, d);
    }
    return d;
}

int Conjunto::defineCampoDados(const QString &n, TipoCampo tipo, int tamanho)
{
    const int d = garanteDef(n);
    // One name cannot be both: a data slot lies below m_nDados and a calculated one from there on,
    // and the reading code picks its route by that border.
    if (m_defs[size_t(d)].calculado)
        throw ErroBanco(QStringLiteral("%1: o campo %2 é calculado e também vem da consulta.").arg(nome(), n));
    DefCampo &def = m_defs[size_t(d)];
    def.nome = n;
    def.tipo = tipo;
    def.tamanho = tamanho;
    def.slot = int(m_ordem.size());
    m_ordem.push_back(d);
    m_nDados = int(m_ordem.size());
    refazTipos();
    return def.slot;
}

// Gives the calculated fields their slots after the data: with 3 data fields and 2 calculated
// ones, the data has slots 0 to 2 and the calculated 3 and 4. Cutting m_ordem back to m_nDados
// first makes a second call give the same result instead of listing the calculated fields twice.
void Conjunto::terminaDefinicao()
{
    m_ordem.resize(size_t(m_nDados));
    for (size_t d = 0; d < m_defs.size(); ++d) {
        if (m_defs[d].calculado) {
            m_defs[d].slot = int(m_ordem.size());
            m_ordem.push_back(int(d));
        }
    }
    refazTipos();
}

// Only declares the field: it gets its slot in terminaDefinicao. The set must be closed because a
// new slot would not fit the rows already packed.
void Conjunto::adicionaCalculado(const QString &nome, TipoCampo tipo, int tamanho)
{
    if (active())
        throw ErroBanco(QStringLiteral("%1: campos calculados são declarados com o conjunto fechado.").arg(this->nome()));
    DefCampo &def = m_defs[size_t(garanteDef(nome))];
    def.nome = nome;
    def.tipo = tipo;
    def.tamanho = tamanho;
    def.calculado = true;
}

// Creates the definition when the name is still unknown, so formats and labels can be set before
// the first open; the select later fills in type and slot of the same definition.
void Conjunto::setDisplayFormat(const QString &campo, const QString &formato)
{
    m_defs[size_t(garanteDef(campo))].formato = formato;
}

void Conjunto::setRotulo(const QString &campo, const QString &rotulo)
{
    m_defs[size_t(garanteDef(campo))].rotulo = rotulo;
}

// The pointer belongs to the set and stays valid until the set is destroyed, through closing and
// reopening too.
Campo *Conjunto::procuraCampo(const QString &nome)
{
    const int d = defPorNome(nome);
    if (d < 0)
        return nullptr;
    const DefCampo &def = m_defs[size_t(d)];
    // While closed, the declared fields (and those of the last open) can be configured.
    if (def.slot < 0 && active())
        return nullptr;
    return def.campo.get();
}

Campo &Conjunto::campo(const QString &nome)
{
    Campo *c = procuraCampo(nome);
    if (!c)
        throw ErroBanco(QStringLiteral("%1: campo '%2' não encontrado.").arg(this->nome(), nome));
    return *c;
}

Campo &Conjunto::campo(int i)
{
    if (i < 0 || i >= int(m_ordem.size()))
        throw ErroBanco(QStringLiteral("%1: índice de campo %2 fora dos limites.").arg(nome()).arg(i));
    return *m_defs[size_t(m_ordem[size_t(i)])].campo;
}

// No range check here or in the two methods below: i must lie between 0 and the number of fields
// less one, unlike campo(int), which throws.
QString Conjunto::nomeCampo(int i) const
{
    return m_defs[size_t(m_ordem[size_t(i)])].nome;
}

TipoCampo Conjunto::tipoCampo(int i) const
{
    return m_defs[size_t(m_ordem[size_t(i)])].tipo;
}

int Conjunto::tamanhoCampo(int i) const
{
    return m_defs[size_t(m_ordem[size_t(i)])].tamanho;
}

int Conjunto::indiceCampo(const QString &nome) const
{
    const int d = defPorNome(nome);
    return d < 0 ? -1 : m_defs[size_t(d)].slot;
}

// Each null carries the type of its field, so an empty cell still tells what kind of value it
// would hold.
std::vector<QVariant> Conjunto::valoresNulos() const
{
    std::vector<QVariant> nulos;
    nulos.reserve(m_tipos.size());
    for (TipoCampo t : m_tipos)
        nulos.push_back(NuloDe(t));
    return nulos;
}

// Puts an empty row before `pos`, or at the end when pos is negative, and returns its position;
// moving m_atual there is left to the caller. The row being edited must be packed first: there is
// one editing buffer, and an insertion shifts the positions after it, so m_linhaEdicao would point
// to the wrong row.
int Conjunto::acrescentaNova(int pos)
{
    guardaEdicao();
    // The new row is written at once: it goes unpacked for writing from the start, its
    // null values being its old values too.  Its packed form stays empty (read as nulls)
    // until the row is kept; the vectors take the nulls into the room they already have.
    Linha l;
    l.seq = ++m_proximoSeq;
    if (pos < 0) {
        m_linhas.push_back(std::move(l));
        pos = int(m_linhas.size()) - 1;
    } else {
        m_linhas.insere(size_t(pos), std::move(l));
    }
    m_antigos = m_nulos;
    m_antigosValidos = true;
    m_edicao = m_nulos;
    m_linhaEdicao = pos;
    return pos;
}

// --- packed rows ---

Conjunto::Linha Conjunto::linhaDe(const std::vector<QVariant> &valores) const
{
    Linha l;
    // The smaller of the two counts is used so that neither vector is read past its end.
    l.dados = LinhaCompacta::empacota(valores.data(), m_tipos.data(), int(std::min(valores.size(), m_tipos.size())));
    return l;
}

// A value can be in three places, looked up from the newest to the oldest: the unpacked row, the
// calculated values being worked out beside a row, and the packed row. Reading the packed form
// first would show the values from before the edit.
QVariant Conjunto::celula(int linha, int slot) const
{
    if (linha == m_linhaEdicao)
        return m_edicao[size_t(slot)];
    if (linha == m_linhaCalc && slot >= m_nDados)
        return m_calc[size_t(slot - m_nDados)];
    return celulaDe(m_linhas[size_t(linha)], slot);
}

// Lays the separately packed calculated values over a row already unpacked: item i of l.calc goes
// to slot m_nDados + i. The thread_local buffer keeps its room between calls, which spares an
// allocation for each row.
void Conjunto::sobrepoeCalculados(const Linha &l, std::vector<QVariant> &valores) const
{
    if (l.calc.vazia())
        return;
    thread_local std::vector<QVariant> calc;
    const int n = int(m_tipos.size()) - m_nDados;
    l.calc.desempacota(calc, m_tipos.data() + m_nDados, n);
    for (int i = 0; i < n && size_t(m_nDados + i) < valores.size(); ++i)
        valores[size_t(m_nDados + i)] = std::move(calc[size_t(i)]);
    calc.clear();
}

void Conjunto::guardaEdicao() const
{
    if (m_linhaEdicao < 0)
        return;
    auto *eu = const_cast<Conjunto *>(this);
    Linha &l = eu->m_linhas[size_t(m_linhaEdicao)];
    // The calculated values went into the unpacked row with it: they are packed with it.
    l.dados = LinhaCompacta::empacota(m_edicao.data(), m_tipos.data(), int(m_edicao.size()));
    // A separate copy left here would be laid over the row by sobrepoeCalculados and hide the
    // newer values just packed.
    l.calc = LinhaCompacta();
    m_linhaEdicao = -1;
    m_edicao.clear();
}

// Drops the unpacked values without packing them, so the row falls back to what it held before the
// edit. Used where the row is about to go away.
void Conjunto::esqueceEdicao() const
{
    m_linhaEdicao = -1;
    m_edicao.clear();
}

// Writes one cell, unpacking its row on the first write; later writes to the same row go straight
// to m_edicao.
void Conjunto::defineCelula(int linha, int slot, const QVariant &v)
{
    if (linha != m_linhaEdicao) {
        // A calculated value of the row being worked out goes beside it: the row's data
        // stays packed as read.
        if (linha == m_linhaCalc && slot >= m_nDados) {
            m_calc[size_t(slot - m_nDados)] = v;
            return;
        }
        guardaEdicao();
        Linha &l = m_linhas[size_t(linha)];
        l.dados.desempacota(m_edicao, m_tipos.data(), int(m_tipos.size()));
        sobrepoeCalculados(l, m_edicao);
        l.calc = LinhaCompacta();
        // A row that starts to be edited while its calculated fields are being worked out brings
        // the values set so far along. With m_linhaCalc at -1, the later guardaCalculados finds
        // nothing to pack.
        if (linha == m_linhaCalc) {
            for (size_t i = 0; i < m_calc.size() && size_t(m_nDados) + i < m_edicao.size(); ++i)
                m_edicao[size_t(m_nDados) + i] = std::move(m_calc[i]);
            m_linhaCalc = -1;
            m_calc.clear();
        }
        m_linhaEdicao = linha;
    }
    m_edicao[size_t(slot)] = v;
}

std::vector<QVariant> Conjunto::valoresLinha(int linha) const
{
    std::vector<QVariant> r;
    valoresLinhaEm(linha, r);
    return r;
}

// Gives the row as it stands, in slot order, without starting a calculation: calculated fields not
// worked out yet come as they are stored. `saida` may be m_edicao itself, hence the address check.
void Conjunto::valoresLinhaEm(int linha, std::vector<QVariant> &saida) const
{
    if (linha == m_linhaEdicao) {
        if (&saida != &m_edicao)
            saida = m_edicao;
        return;
    }
    const Linha &l = m_linhas[size_t(linha)];
    l.dados.desempacota(saida, m_tipos.data(), int(m_tipos.size()));
    sobrepoeCalculados(l, saida);
    // Copied, not moved as in defineCelula: the calculation is still running and goes on using
    // m_calc.
    if (linha == m_linhaCalc)
        for (size_t i = 0; i < m_calc.size() && size_t(m_nDados) + i < saida.size(); ++i)
            saida[size_t(m_nDados) + i] = m_calc[i];
}

// Replaces a whole row; `valores` must follow the slot order and include the calculated slots,
// which is why the separate calculated part is emptied.
void Conjunto::defineLinha(int linha, const std::vector<QVariant> &valores)
{
    if (linha == m_linhaEdicao) {
        m_edicao = valores;
        return;
    }
    Linha &l = m_linhas[size_t(linha)];
    l.dados = LinhaCompacta::empacota(valores.data(), m_tipos.data(), int(valores.size()));
    l.calc = LinhaCompacta();
}

void Conjunto::buscaTodas()
{
    buscaLinhasAte(-1);
}

// Fetches until at least `total` rows are held or no more come; a negative total means all of
// them.
void Conjunto::buscaLinhasAte(int total)
{
    while ((total < 0 || int(m_linhas.size()) < total) && buscaMaisLinhas()) {
    }
}

// --- values ---

QVariant Conjunto::valorSlot(int slot) const
{
    return celula(m_atual, slot);
}

// Outside an edit there may be no old values kept; the current value then serves as the old one.
QVariant Conjunto::valorAntigoSlot(int slot) const
{
    if (m_antigosValidos && size_t(slot) < m_antigos.size())
        return m_antigos[size_t(slot)];
    return valorSlot(slot);
}

QVariant Conjunto::valorDef(int d) const
{
    const DefCampo &def = m_defs[size_t(d)];
    if (def.slot < 0 || m_atual < 0 || m_estado == Estado::Inativo)
        return NuloDe(def.tipo);
    // Calculated fields are worked out on the first read of the row. While the handler runs,
    // m_calculando stops a second start: a calculated field read there gives what has been set so
    // far, or null.
    if (def.calculado && !m_calculando && !m_linhas[size_t(m_atual)].calculada)
        const_cast<Conjunto *>(this)->calculaLinha(m_atual);
    return celula(m_atual, def.slot);
}

// Reads the current row's field as a raw integer without building a QVariant. `v` is written only
// when the result is positive; -1 says the value cannot be read this way (row being edited, no
// slot, type changed since the layout was made) and valorDef has to be used.
int Conjunto::inteiroDef(int d, qint64 &v) const
{
    const DefCampo &def = m_defs[size_t(d)];
    if (def.slot < 0 || m_atual < 0 || m_estado == Estado::Inativo || m_atual == m_linhaEdicao
        || size_t(def.slot) >= m_tipos.size() || m_tipos[size_t(def.slot)] != def.tipo)
        return -1;
    const Linha &l = m_linhas[size_t(m_atual)];
    int64_t bruto = 0;
    int r = -1;
    if (def.calculado) {
        if (!m_calculando && !l.calculada)
            const_cast<Conjunto *>(this)->calculaLinha(m_atual);
        if (m_atual == m_linhaCalc || l.calc.vazia() || def.slot < m_nDados)
            return -1;
        r = l.calc.inteiro(def.slot - m_nDados, m_tipos.data() + m_nDados, int(m_tipos.size()) - m_nDados, bruto);
    } else {
        if (def.slot >= m_nDados)
            return -1;
        // As celulaDe: the two rows read last keep their fields' places.
        const int n = int(m_tipos.size());
        // Field places are kept for two rows. If the front set is not this row's, the swap brings
        // up the other one: either it matches, or the older set is the one given up. A reader
        // alternating between rows 7 and 8 thus finds both kept.
        if (!l.dados.desviosEm(m_desvios, n))
            std::swap(m_desvios, m_desvios2);
        r = l.dados.inteiroCom(def.slot, m_tipos.data(), n, m_desvios, bruto);
    }
    if (r > 0)
        v = bruto;
    return r;
}

// Tells whether the current row's text may come straight from its packed form. For display
// (`mostrado`) the field must have no format, as a format needs the value itself; for the plain
// value it must be Texto or Memo. Calculated fields and the row being edited are ruled out because
// their values may not be in the packed data.
bool Conjunto::textoDireto(int d, bool mostrado) const
{
    const DefCampo &def = m_defs[size_t(d)];
    if (def.calculado || def.slot < 0 || def.slot >= m_nDados || m_atual < 0 || m_estado == Estado::Inativo
        || m_atual == m_linhaEdicao || size_t(def.slot) >= m_tipos.size() || m_tipos[size_t(def.slot)] != def.tipo)
        return false;
    return mostrado ? def.formato.isEmpty() : (def.tipo == TipoCampo::Texto || def.tipo == TipoCampo::Memo);
}

bool Conjunto::textoDef(int d, bool mostrado, QString &t) const
{
    if (!textoDireto(d, mostrado))
        return false;
    return m_linhas[size_t(m_atual)].dados.textoCom(m_defs[size_t(d)].slot, m_tipos.data(), int(m_tipos.size()), m_desvios, t);
}

void Conjunto::textoNaPosicaoEm(int posicao, QString &t) const
{
    if (posicao >= 0 && posicao < int(m_ordem.size())) {
        const int d = m_ordem[size_t(posicao)];
        if (textoDireto(d, true)
            && m_linhas[size_t(m_atual)].dados.textoSeMudouCom(m_defs[size_t(d)].slot, m_tipos.data(),
                                                              int(m_tipos.size()), m_desvios, t))
            return;
    }
    FonteDados::textoNaPosicaoEm(posicao, t);
}

// Answers for Fixo fields only, handing over their raw integer; any other type or a position out
// of range gives -1.
int Conjunto::fixoNaPosicao(int posicao, qint64 &bruto) const
{
    if (posicao < 0 || posicao >= int(m_ordem.size()))
        return -1;
    const int d = m_ordem[size_t(posicao)];
    if (m_defs[size_t(d)].tipo != TipoCampo::Fixo)
        return -1;
    return inteiroDef(d, bruto);
}

QVariant Conjunto::valorAntigoDef(int d) const
{
    const DefCampo &def = m_defs[size_t(d)];
    if (def.slot < 0 || m_atual < 0 || m_estado == Estado::Inativo)
        return NuloDe(def.tipo);
    return valorAntigoSlot(def.slot);
}

void Conjunto::defineDef(int d, const QVariant &v)
{
    const DefCampo &def = m_defs[size_t(d)];
    if (def.slot < 0 || m_estado == Estado::Inativo)
        throw ErroBanco(QStringLiteral("%1: o conjunto de dados está fechado.").arg(nome()));
    // Inside CalcFields a calculated field is set without edit mode, and without marking the row
    // modified or emitting campoMudou: working out a row is not a change by the user.
    if (def.calculado && m_calculando) {
        defineCelula(m_atual, def.slot, Converte(v, def.tipo, def.tamanho));
        return;
    }
    if (!emEdicao())
        throw ErroBanco(QStringLiteral("%1: o conjunto de dados não está em modo de edição ou inclusão (campo %2).")
                            .arg(nome(), def.nome));
    defineCelula(m_atual, def.slot, Converte(v, def.tipo, def.tamanho));
    m_modificado = true;
    // Calculated fields may depend on the one just set, so the next read works them out again.
    // Setting a calculated field by hand leaves the flag alone.
    if (!def.calculado)
        marcaNaoCalculada(m_atual);
    emit campoMudou(def.slot);
}

void Conjunto::marcaNaoCalculada(int linha)
{
    if (linha >= 0 && size_t(linha) < m_linhas.size())
        m_linhas[size_t(linha)].calculada = false;
}

void Conjunto::calculaLinha(int linha)
{
    // Set before the handler runs because valorEm and linhaConfere look only at this flag: a
    // handler reading its own row through them would otherwise start over without end. It also
    // stays set after a failure, so the failing calculation is not repeated at each read.
    m_linhas[size_t(linha)].calculada = true;
    if (m_nDados == int(m_ordem.size()) || !temCalculo())
        return;
    // Calculated fields start from null each time, so one the handler does not set never keeps the
    // value of an earlier calculation.
    if (linha == m_linhaEdicao) {
        for (size_t s = size_t(m_nDados); s < m_ordem.size(); ++s)
            m_edicao[s] = m_nulos[s];
    } else {
        // Worked out beside the row (see defineCelula) and packed apart at the end.
        m_calc.assign(m_nulos.begin() + m_nDados, m_nulos.end());
        m_linhaCalc = linha;
    }
    const int salvo = m_atual;
    // The handler reads and writes through the current row, so m_atual points to `linha`
    // meanwhile, without vaiPara and its signals. It is put back on both ways out.
    m_atual = linha;
    m_calculando = true;
    try {
        dispara(Evento::CalcFields);
    } catch (...) {
        m_calculando = false;
        m_atual = salvo;
        guardaCalculados(linha);   // what was set before the failure stays, as it would unpacked
        throw;
    }
    m_calculando = false;
    m_atual = salvo;
    guardaCalculados(linha);
}

void Conjunto::guardaCalculados(int linha)
{
    // Nothing is waiting when the row was calculated inside m_edicao, or was moved there by
    // defineCelula; its values are then packed with the whole row.
    if (m_linhaCalc != linha)
        return;
    m_linhas[size_t(linha)].calc = LinhaCompacta::empacota(m_calc.data(), m_tipos.data() + m_nDados, int(m_calc.size()));
    m_linhaCalc = -1;
    m_calc.clear();
}

// Reads any held row without moving the current one. Out of range gives an invalid QVariant, not
// an exception; rows not fetched yet count as out of range.
QVariant Conjunto::valorEm(int linha, int indiceCampo)
{
    acomodaLinhas();
    if (linha < 0 || size_t(linha) >= m_linhas.size() || indiceCampo < 0 || indiceCampo >= int(m_ordem.size()))
        return QVariant();
    if (indiceCampo >= m_nDados && !m_linhas[size_t(linha)].calculada)
        calculaLinha(linha);
    return celula(linha, indiceCampo);
}

// The packed row for a direct read, or nullptr when the value may be elsewhere (row being edited,
// calculated field) and valorEm must be used. The pointer leads into m_linhas: do not keep it past
// a change of the rows.
const LinhaCompacta *Conjunto::linhaGuardada(int linha, int indiceCampo, bool &aoComeco)
{
    acomodaLinhas();
    if (linha < 0 || size_t(linha) >= m_linhas.size() || linha == m_linhaEdicao || indiceCampo < 0
        || indiceCampo >= int(m_ordem.size()) || indiceCampo >= m_nDados)
        return nullptr;
    const LinhaCompacta &l = m_linhas[size_t(linha)].dados;
    // A field among the first few of a row whose places are not kept is reached sooner
    // from the row's start than by working out where every field starts; a row whose places
    // are kept (the current one, read for its other fields too) reads them.
    const int n = int(m_tipos.size());
    aoComeco = indiceCampo < 8 && !l.desviosEm(m_desvios, n) && !l.desviosEm(m_desvios2, n);
    if (!aoComeco && !l.desviosEm(m_desvios, n))
        std::swap(m_desvios, m_desvios2);
    return &l;
}

int Conjunto::inteiroEm(int linha, int indiceCampo, qint64 &v)
{
    bool aoComeco = false;
    const LinhaCompacta *l = linhaGuardada(linha, indiceCampo, aoComeco);
    if (!l)
        return -1;
    const int n = int(m_tipos.size());
    int64_t bruto = 0;
    const int r = aoComeco ? l->inteiro(indiceCampo, m_tipos.data(), n, bruto)
                           : l->inteiroCom(indiceCampo, m_tipos.data(), n, m_desvios, bruto);
    if (r > 0)
        v = bruto;
    return r;
}

int Conjunto::bytesEm(int linha, int indiceCampo, const char *&p, size_t &k)
{
    bool aoComeco = false;
    const LinhaCompacta *l = linhaGuardada(linha, indiceCampo, aoComeco);
    if (!l)
        return -1;
    const int n = int(m_tipos.size());
    return aoComeco ? l->bytes(indiceCampo, m_tipos.data(), n, p, k)
                    : l->bytesCom(indiceCampo, m_tipos.data(), n, m_desvios, p, k);
}

// An index out of range gives an invalid QVariant, while valorCampo throws for an unknown name.
QVariant Conjunto::valor(int i) const
{
    if (i < 0 || i >= int(m_ordem.size()))
        return QVariant();
    return valorDef(m_ordem[size_t(i)]);
}

QString Conjunto::texto(int i) const
{
    if (i < 0 || i >= int(m_ordem.size()))
        return QString();
    const int d = m_ordem[size_t(i)];
    const DefCampo &def = m_defs[size_t(d)];
    // A stored text or date with no display pattern, straight from the packed row (a
    // report's cells are most of them).
    QString t;
    if (textoDef(d, true, t))
        return t;
    return TextoExibido(valorDef(d), def.tipo, def.formato);
}

// --- state and navigation ---

void Conjunto::defineEstado(Estado e)
{
    if (m_estado == e)
        return;
    // The state changes before the signal, so receivers already see the new one.
    m_estado = e;
    emit estadoMudou();
}

void Conjunto::exigeAtivo() const
{
    if (m_estado == Estado::Inativo)
        throw ErroBanco(QStringLiteral("%1: operação impossível com o conjunto de dados fechado.").arg(nome()));
}

// Puts the set in use once its first rows are in m_linhas. An empty set is at both ends at once
// and has no current row (-1).
void Conjunto::abreLinhas()
{
    m_atual = m_linhas.empty() ? -1 : 0;
    m_bof = true;
    m_eof = m_linhas.empty();
    m_antigos.clear();
    m_antigosValidos = false;
    m_modificado = false;
    defineEstado(Estado::Navegacao);
    emit dadosMudaram();
    emit registroMudou();
}

void Conjunto::close()
{
    if (!active())
        return;
    // Changes not posted are dropped here, not saved. It comes before BeforeClose, whose handler
    // finds the set in plain navigation with its rows still there.
    cancel();
    dispara(Evento::BeforeClose);
    fechaLinhas();
    dispara(Evento::AfterClose);
}

void Conjunto::fechaLinhas()
{
    // Runs while the rows are still held; everything after it forgets them and the positions that
    // pointed to them. Field definitions stay for the next open.
    linhasDescartadas();
    esqueceEdicao();
    m_linhaCalc = -1;
    m_calc.clear();
    m_linhas.clear();
    m_linhas.shrink_to_fit();
    m_atual = -1;
    m_bof = m_eof = true;
    m_antigos.clear();
    m_antigosValidos = false;
    m_modificado = false;
    defineEstado(Estado::Inativo);
    emit dadosMudaram();
}

// Reads the rest of the select to count it, which can be costly; isEmpty avoids that where it can.
// The row being inserted is left out: 10 rows and a new one still give 10.
int Conjunto::recordCount() const
{
    if (m_estado == Estado::Inativo)
        return 0;
    const_cast<Conjunto *>(this)->buscaTodas();
    return int(m_linhas.size()) - (m_estado == Estado::Insercao ? 1 : 0);
}

bool Conjunto::isEmpty() const
{
    if (m_estado == Estado::Inativo)
        return true;
    // A select read gradually holds its first rows from the start: none read, none at all.
    if (m_estado != Estado::Insercao)
        return m_linhas.empty();
    return recordCount() == 0;
}

int Conjunto::recNo() const
{
    const_cast<Conjunto *>(this)->acomodaLinhas();
    return m_atual + 1;
}

// If post throws, the exception leaves the navigating method too, before it has moved: the user
// stays on the row that could not be written.
void Conjunto::verificaNavegacao()
{
    if (!emEdicao())
        return;
    if (m_modificado)
        post();
    else
        cancel();
}

// Callers set m_bof and m_eof first, since the signal and AfterScroll handlers may read them.
// Staying on the same row does nothing and announces nothing.
void Conjunto::vaiPara(int linha)
{
    if (linha != m_atual) {
        guardaEdicao();
        m_atual = linha;
        m_antigos.clear();
        m_antigosValidos = false;
        emit registroMudou();
        dispara(Evento::AfterScroll);
    }
}

void Conjunto::first()
{
    exigeAtivo();
    verificaNavegacao();
    acomodaLinhas();
    m_bof = true;
    m_eof = m_linhas.empty();
    vaiPara(m_linhas.empty() ? -1 : 0);
}

void Conjunto::last()
{
    exigeAtivo();
    verificaNavegacao();
    buscaTodas();
    acomodaLinhas();
    m_eof = true;
    m_bof = m_linhas.empty();
    vaiPara(int(m_linhas.size()) - 1);
}

void Conjunto::next()
{
    exigeAtivo();
    verificaNavegacao();
    acomodaLinhas();
    if (m_atual + 1 >= int(m_linhas.size()) && m_estado == Estado::Navegacao)
        buscaMaisLinhas();
    if (m_atual + 1 < int(m_linhas.size())) {
        m_bof = false;
        m_eof = false;
        vaiPara(m_atual + 1);
    } else {
        // The current row stays on the last one and only m_eof changes. With rows 0 to 2 and
        // m_atual at 2, next leaves 2 and sets m_eof, which ends a loop that reads until the end.
        m_eof = true;
    }
}

void Conjunto::prior()
{
    exigeAtivo();
    verificaNavegacao();
    acomodaLinhas();
    if (m_atual > 0) {
        m_eof = false;
        m_bof = false;
        vaiPara(m_atual - 1);
    } else {
        m_bof = true;
    }
}

// Counts from 1, as recNo does. It fetches only as far as n, and a number out of range leaves the
// position where it was, without an error.
void Conjunto::setRecNo(int n)
{
    exigeAtivo();
    verificaNavegacao();
    acomodaLinhas();
    if (n > int(m_linhas.size()))
        buscaLinhasAte(n);
    if (n < 1 || n > int(m_linhas.size()))
        return;
    m_bof = n == 1;
    m_eof = false;
    vaiPara(n - 1);
}

// Returns the position of the first row that matches, or -1, without moving to it. Values are
// converted once to the field's type before the search; a field with no value given is searched as
// null.
int Conjunto::localiza(const QStringList &campos, const QVariantList &valores, int opcoes)
{
    if (campos.isEmpty())
        throw ErroBanco(QStringLiteral("%1: locate sem campos.").arg(nome()));
    if (campos.size() > 10)
        throw ErroBanco(QStringLiteral("%1: locate aceita no máximo dez campos.").arg(nome()));
    using Criterio = CriterioLocate;
    buscaTodas();
    std::vector<Criterio> crit;
    crit.reserve(size_t(campos.size()));
    for (int i = 0; i < campos.size(); ++i) {
        const QString n = campos[i].trimmed();
        const int d = defPorNome(n);
        if (d < 0 || m_defs[size_t(d)].slot < 0)
            throw ErroBanco(QStringLiteral("%1: campo '%2' não encontrado.").arg(nome(), n));
        const DefCampo &def = m_defs[size_t(d)];
        const QVariant bruto = i < valores.size() ? valores[i] : QVariant();
        Criterio c{def.slot, def.tipo, QVariant(), EhTextual(def.tipo), def.calculado};
        if (c.texto) {
            c.valor = bruto.isNull() ? QVariant() : QVariant(ValorComoTexto(bruto, TipoCampo::Texto));
        } else {
            try {
                c.valor = Converte(bruto, def.tipo);
            } catch (const ErroBanco &) {
                acomodaLinhas();
                return -1;   // a value that no row of this type can hold
            }
        }
        crit.push_back(std::move(c));
    }
    // -2 means that the key search could not answer and the rows are compared one by one; any
    // other result is final, -1 included.
    const int porChave = localizaPorChave(crit, opcoes);
    if (porChave != -2)
        return porChave;
    acomodaLinhas();
    for (int r = 0; r < int(m_linhas.size()); ++r)
        if (linhaConfere(r, crit, opcoes))
            return r;
    return -1;
}

// Every criterion must match. For text, LocParcial accepts a field that starts with the searched
// value ("Mar" finds "Maria"); other types are compared whole.
bool Conjunto::linhaConfere(int r, const std::vector<CriterioLocate> &crit, int opcoes)
{
    const bool semCaixa = opcoes & LocSemCaixa;
    const bool parcial = opcoes & LocParcial;
    const Qt::CaseSensitivity cs = semCaixa ? Qt::CaseInsensitive : Qt::CaseSensitive;
    for (const CriterioLocate &c : crit) {
        if (c.calculado && !m_linhas[size_t(r)].calculada)
            calculaLinha(r);
        const QVariant v = celula(r, c.slot);
        const bool vn = v.isNull();
        const bool cn = !c.valor.isValid() || c.valor.isNull();
        if (vn || cn) {
            // A null searched value matches a null (or, for text, an empty) field.
            if (c.texto && cn && !vn && v.toString().isEmpty())
                continue;
            // Null matches null only: searching a number field for null skips a row that holds 0.
            if (vn != cn)
                return false;
            continue;
        }
        if (c.texto) {
            const QString s = v.toString();
            const QString alvo = c.valor.toString();
            if (parcial ? !s.startsWith(alvo, cs) : s.compare(alvo, cs) != 0)
                return false;
        } else if (ComparaValores(v, c.valor, c.tipo, semCaixa) != 0) {
            return false;
        }
    }
    return true;
}

// When nothing is found the position and both end flags stay, but a pending edit has already been
// posted or cancelled.
bool Conjunto::locate(const QStringList &campos, const QVariantList &valores, int opcoes)
{
    exigeAtivo();
    verificaNavegacao();
    const int r = localiza(campos, valores, opcoes);
    if (r < 0)
        return false;
    m_bof = false;
    m_eof = false;
    vaiPara(r);
    return true;
}

bool Conjunto::locate(const QString &campos, const QVariantList &valores, int opcoes)
{
    return locate(campos.split(QLatin1Char(';'), Qt::SkipEmptyParts), valores, opcoes);
}

// --- editing ---

void Conjunto::append()
{
    exigeAtivo();
    verificaNavegacao();
    exigeInclusao();
    dispara(Evento::BeforeInsert);
    // A row added at the end follows every row of the select.
    buscaTodas();
    // Set directly, not by vaiPara, which would pack the new row away before it was filled in and
    // drop its old values.
    m_atual = acrescentaNova(-1);
    m_modificado = false;
    m_bof = false;
    m_eof = true;
    defineEstado(Estado::Insercao);
    emit dadosMudaram();
    emit registroMudou();
    // Fired last, with the set already in Insercao, so the handler can fill in initial values.
    // Those count as changes: navigating away then posts the row, while an untouched one is
    // cancelled.
    dispara(Evento::AfterInsert);
}

void Conjunto::insert()
{
    exigeAtivo();
    verificaNavegacao();
    exigeInclusao();
    dispara(Evento::BeforeInsert);
    acomodaLinhas();
    // The new row takes the place of the current one, which moves one down; in an empty set it
    // becomes row 0.
    m_atual = acrescentaNova(m_atual < 0 ? 0 : m_atual);
    m_modificado = false;
    m_bof = false;
    m_eof = false;
    defineEstado(Estado::Insercao);
    emit dadosMudaram();
    emit registroMudou();
    dispara(Evento::AfterInsert);
}

void Conjunto::edit()
{
    exigeAtivo();
    if (emEdicao())
        return;
    // With no row to change, editing an empty set starts an insertion instead.
    if (m_linhas.empty()) {
        insert();
        return;
    }
    dispara(Evento::BeforeEdit);
    // The copy that cancel puts back, taken after BeforeEdit and before any value can change. The
    // row itself stays packed until its first write.
    valoresLinhaEm(m_atual, m_antigos);
    m_antigosValidos = true;
    m_modificado = false;
    defineEstado(Estado::Edicao);
    dispara(Evento::AfterEdit);
}

// The write comes before any change of state: if it throws, the set is still in edit mode with the
// typed values, ready to be corrected or cancelled.
void Conjunto::post()
{
    exigeAtivo();
    if (!emEdicao())
        return;
    dispara(Evento::BeforePost);
    if (m_estado == Estado::Insercao)
        gravaInsercao();
    else
        gravaAlteracao();
    m_modificado = false;
    marcaNaoCalculada(m_atual);
    guardaEdicao();
    defineEstado(Estado::Navegacao);
    depoisDeGravar();
    emit dadosMudaram();
    dispara(Evento::AfterPost);
}

void Conjunto::cancel()
{
    if (!emEdicao())
        return;
    if (m_estado == Estado::Insercao) {
        // The new row's buffer is just dropped. If the buffer holds another row, it must be packed
        // before the removal shifts the positions.
        if (m_linhaEdicao == m_atual)
            esqueceEdicao();
        else
            guardaEdicao();
        m_linhas.apaga(size_t(m_atual));
        // The row that followed becomes current, or the last one if none did: cancelling an append
        // to 3 rows removes row 3 and leaves m_atual at 2.
        if (m_atual >= int(m_linhas.size()))
            m_atual = int(m_linhas.size()) - 1;
        m_antigos.clear();
        m_antigosValidos = false;
        m_eof = m_linhas.empty();
        m_bof = m_linhas.empty() || m_atual == 0;
        emit dadosMudaram();
        emit registroMudou();
    } else {
        // Works whether or not the row was unpacked by a write, since defineLinha chooses between
        // m_edicao and the packed form.
        defineLinha(m_atual, m_antigos);
        marcaNaoCalculada(m_atual);
        emit dadosMudaram();
    }
    m_modificado = false;
    defineEstado(Estado::Navegacao);
    dispara(Evento::AfterCancel);
}

// During an insertion there is nothing stored to delete, so it only cancels and no delete event
// fires.
void Conjunto::deleteRecord()
{
    exigeAtivo();
    if (m_estado == Estado::Insercao) {
        cancel();
        return;
    }
    if (m_linhas.empty() || m_atual < 0)
        throw ErroBanco(QStringLiteral("%1: não há registro para excluir.").arg(nome()));
    exigeExclusao();
    if (m_estado == Estado::Edicao)
        cancel();
    // Cleared before the event so that a refusal left from earlier cannot stop this delete.
    m_exclusaoAbortada = false;
    dispara(Evento::BeforeDelete);
    if (m_exclusaoAbortada) {
        m_exclusaoAbortada = false;
        return;   // the handler refused the delete
    }
    if (m_estado != Estado::Navegacao || m_atual < 0)
        return;   // the handler changed the set (cancelled an insert, closed it)
    // Deleted at the source first: a failure throws from here and the row is still in memory.
    gravaExclusao();
    acomodaLinhas();
    if (m_linhaEdicao == m_atual)
        esqueceEdicao();
    else
        guardaEdicao();
    m_linhas.apaga(size_t(m_atual));
    m_antigos.clear();
    m_antigosValidos = false;
    // The next row moves into the freed place, so a loop of deletes goes on without calling next;
    // after the last row is deleted, the one before it becomes current.
    if (m_atual >= int(m_linhas.size()))
        m_atual = int(m_linhas.size()) - 1;
    m_eof = m_linhas.empty();
    m_bof = m_linhas.empty();
    emit dadosMudaram();
    emit registroMudou();
    dispara(Evento::AfterDelete);
    dispara(Evento::AfterScroll);
}

} // namespace vx::db
