#include "fiscal_files/linhas_do_livro.h"

#include "core/db/campo.h"
#include "core/db/tabela_memoria.h"
#include "fiscal_files/tabelas_fiscais.h"

#include <QCollator>
#include <QLocale>

#include <algorithm>

namespace vx::livro {

LinhasDoLivro *LinhasDoLivro::s_ativa = nullptr;

LinhasDoLivro *LinhasDoLivro::ativa()
{
    return s_ativa;
}

LinhasDoLivro::LinhasDoLivro() : m_anterior(s_ativa)
{
    s_ativa = this;
}

LinhasDoLivro::~LinhasDoLivro()
{
    s_ativa = m_anterior;
    // A book stopped by an error leaves its parties in the table, as they were taken.  Nothing
    // may leave a destructor: a failure here (a refused load, no memory) drops them.
    try {
        gravaPartes();
    } catch (...) {
    }
}

void LinhasDoLivro::tomaParte(const QString &cnpj, const QString &cgf, const QString &nome, const QString &uf)
{
    if (m_partes.contains(cnpj))
        return;
    db::TabelaMemoria &t = *TabelasFiscaisDaExecucao().CDSLvPart;
    const int tamanho = t.campo(QStringLiteral("CNPJ")).tamanho();
    if (tamanho > 0 && cnpj.size() > tamanho) {
        IncLvPart(cnpj, cgf, nome, uf);   // refused, with its message
        return;
    }
    const QString chave = cnpj.toCaseFolded();
    if (!m_partesVistas.contains(chave)) {
        if (!t.locate(QStringLiteral("CNPJ"), {cnpj}, db::LocSemCaixa))
            m_partesNovas.push_back(ParteNova{cnpj, cgf, nome, uf});
        m_partesVistas.insert(chave);
    }
    m_partes.insert(cnpj);
}

void LinhasDoLivro::gravaPartes()
{
    if (m_partesNovas.empty())
        return;
    std::deque<ParteNova> novas;
    novas.swap(m_partesNovas);
    std::vector<size_t> ordem(novas.size());
    for (size_t k = 0; k < ordem.size(); ++k)
        ordem[k] = k;
    // In the order they came: the table puts them in its order as it did each posted party.
    cargaPartes(novas, ordem, false);
}

void LinhasDoLivro::cargaPartes(const std::deque<ParteNova> &partes, const std::vector<size_t> &ordem,
                                bool numeradas)
{
    db::TabelaMemoria &t = *TabelasFiscaisDaExecucao().CDSLvPart;
    enum Fonte { Nulo, Numero, CNPJ, CGF, Nome, UF };
    std::vector<Fonte> fontes(size_t(t.contagemCampos()), Nulo);
    const std::pair<const char *, Fonte> nomes[] = {
        {"CodCNPJ", numeradas ? Numero : Nulo}, {"CNPJ", CNPJ}, {"CGF", CGF}, {"Nome", Nome}, {"UF", UF}};
    for (int k = 0; k < t.contagemCampos(); ++k)
        for (const auto &[nome, fonte] : nomes)
            if (t.nomeCampo(k).compare(QLatin1String(nome), Qt::CaseInsensitive) == 0)
                fontes[size_t(k)] = fonte;
    db::TabelaMemoria::Carga carga(t);
    carga.reserva(ordem.size());
    qint64 numero = 0;
    for (size_t k : ordem) {
        const ParteNova &p = partes[k];
        ++numero;
        for (Fonte f : fontes) {
            switch (f) {
            case Nulo: carga.nulo(); break;
            case Numero: carga.inteiro(numero); break;
            case CNPJ: carga.texto(p.cnpj); break;
            case CGF: carga.texto(p.cgf); break;
            case Nome: carga.texto(p.nome); break;
            case UF: carga.texto(p.uf); break;
            }
        }
        carga.terminaLinha();
    }
    // Numbered, they come in the order the table gave them, into an empty table.
    t.acrescentaCarga(carga, numeradas);
}

QHash<ChaveTexto, int> LinhasDoLivro::numeraPartes()
{
    db::TabelaMemoria &t = *TabelasFiscaisDaExecucao().CDSLvPart;
    QHash<ChaveTexto, int> numeros;
    const int posCNPJ = t.indiceCampo(QStringLiteral("CNPJ"));
    if (t.recordCount() == 0 && !m_partesNovas.empty() && posCNPJ >= 0) {
        // Only this book's parties: put in once for the table's order, then again in that
        // order with their numbers (a number set and posted party by party cost more).
        const std::deque<ParteNova> novas = m_partesNovas;
        gravaPartes();
        QHash<ChaveTexto, size_t> porCNPJ;
        for (size_t k = 0; k < novas.size(); ++k)
            porCNPJ.insert(novas[k].cnpj, k);
        std::vector<size_t> ordem;
        ordem.reserve(novas.size());
        bool todas = true;
        for (t.first(); todas && !t.eof(); t.next()) {
            const auto it = porCNPJ.constFind(t.textoAtual(posCNPJ));
            todas = it != porCNPJ.constEnd();
            if (todas)
                ordem.push_back(*it);
        }
        if (todas && ordem.size() == novas.size()) {
            t.esvazia();
            cargaPartes(novas, ordem, true);
            for (size_t n = 0; n < ordem.size(); ++n)
                numeros.insert(novas[ordem[n]].cnpj.toCaseFolded(), int(n + 1));
            return numeros;
        }
        // A party read back otherwise than it went in: numbered one by one below.
    }
    gravaPartes();
    int n = 0;
    db::Campo &codigo = t.campo(QStringLiteral("CodCNPJ"));
    db::Campo &cnpj = t.campo(QStringLiteral("CNPJ"));
    for (t.first(); !t.eof(); t.next()) {
        t.edit();
        codigo.setAsInteger(++n);
        t.post();
        const QString chave = cnpj.asString().toCaseFolded();
        if (!numeros.contains(chave))   // the first in the table's order, as a look-up finds it
            numeros.insert(chave, n);
    }
    return numeros;
}

int LinhasDoLivro::quantidade() const
{
    return int(m_linhas.size());
}

uint32_t LinhasDoLivro::documento(const DocLv &d)
{
    // The items of one document come one after the other: its fields are made once, at
    // its first item (the species, the day column, its part of the key).
    const QDate fim = FimDoLivro();
    const Origem &u = m_ultimo;
    if (m_temUltimo && u.origem == d.origem && u.dtEmissao == d.dtEmissao && u.dtEnt == d.dtEnt && u.fimLivro == fim
        && u.codigo == d.codigo && u.cnpj == d.cnpj && u.modelo == d.modelo && u.serieNum == d.serieNum
        && u.uf == d.uf && u.serieSub == LvSerieSub)
        return uint32_t(m_docs.size() - 1);
    m_ultimo = Origem{d.codigo, d.cnpj, d.modelo, d.serieNum, d.uf, LvSerieSub, d.dtEmissao, d.dtEnt, fim, d.origem};
    m_temUltimo = true;
    DocLinha dl;
    dl.codDF = d.codigo;
    dl.cnpj = d.cnpj;
    dl.especie = EspecieDF(d.modelo, fim, d.origem);
    dl.serieSub = LvSerieSub;
    dl.serieNum = d.serieNum;
    dl.uf = d.uf;
    dl.diaC = DiaLivro(d.origem == OrigemLv::Emitido ? d.dtEmissao : d.dtEnt);
    dl.dataD = d.dtEmissao;
    return novoDocumento(std::move(dl));
}

uint32_t LinhasDoLivro::novoDocumento(DocLinha dl)
{
    // The code and the party as the table keeps them (cut to their fields) and as its
    // look-up compares them (any letter case); a text that does not fit is never found.
    ChaveDocLinha chave{dl.codDF.left(TamCodDF).toCaseFolded(), dl.cnpj.left(TamCNPJ).toCaseFolded()};
    dl.chave = m_chavesDoc.value(chave, uint32_t(m_chavesDoc.size()));
    if (dl.chave == uint32_t(m_chavesDoc.size())) {
        m_chavesDoc.insert(std::move(chave), dl.chave);
        m_primeiraDaChave.push_back(SemDoc);
        m_ultimaDaChave.push_back(SemDoc);
    }
    dl.cabe = dl.codDF.size() <= TamCodDF && dl.cnpj.size() <= TamCNPJ;
    m_docs.push_back(std::move(dl));
    return uint32_t(m_docs.size() - 1);
}

LinhasDoLivro::TextoChave LinhasDoLivro::textoChave(QHash<ChaveTexto, TextoChave> &vistos, const QString &s, int tamanho)
{
    const auto it = vistos.constFind(s);
    if (it != vistos.constEnd())
        return *it;
    TextoChave t;
    t.texto = uint32_t(m_textos.size());
    m_textos.push_back(s);
    const QString chave = s.left(tamanho).toCaseFolded();
    t.chave = m_chavesTexto.value(chave, uint32_t(m_chavesTexto.size()));
    if (t.chave == uint32_t(m_chavesTexto.size()))
        m_chavesTexto.insert(chave, t.chave);
    t.cabe = s.size() <= tamanho;
    vistos.insert(s, t);
    return t;
}

void LinhasDoLivro::somaItem(const DocLv &d, const ItemLv &i, bool icms, const QString &codigo, Fixo aliquota)
{
    // As linhaItem does it on the table: the line of the key found (or a new one), its
    // descriptive fields set from this item's document, its amounts added.  A key with a
    // text that does not fit its field finds no line (the table's look-up compares the
    // whole text with the kept, cut one), though a later item may find its line.
    const uint32_t doc = documento(d);
    const DocLinha &dl = m_docs[doc];
    const TextoChave cod = textoChave(m_codigos, codigo, TamCodImposto);
    const TextoChave cfop = textoChave(m_cfops, LvCFOP, TamCFOP);
    uint32_t achada = SemDoc;
    if (dl.cabe && cod.cabe && cfop.cabe)
        for (uint32_t k = m_primeiraDaChave[dl.chave]; k != SemDoc; k = m_linhas[k].proxima) {
            const Linha &l = m_linhas[k];
            if (l.chaveCfop == cfop.chave && l.chaveCodigo == cod.chave && l.icms == icms
                && l.aliquota.bruto() == aliquota.bruto() && (achada == SemDoc || antesNaTabela(k, achada)))
                achada = k;
        }
    const uint32_t n = achada != SemDoc ? achada : novaLinha(dl, cfop, cod, icms);
    Linha &l = m_linhas[n];
    l.doc = doc;
    if (!dl.especie.isEmpty())
        l.docEspecie = doc;
    l.cfop = cfop.texto;
    l.codImposto = cod.texto;
    l.icms = icms;
    l.aliquota = aliquota;
    l.contabil += LvVrContabil;
    if (icms) {
        l.base += i.nBaseICMS;
        l.valorImposto += i.nVrICMS;
        l.isentas = Fixo();
        l.outros += LvVrOutros;
    } else {
        l.base += i.baseIPI;
        l.valorImposto += i.nVrIPI;
        l.isentas += i.iVrIPI;
        l.outros += i.oVrIPI;
    }
}

uint32_t LinhasDoLivro::novaLinha(const DocLinha &dl, const TextoChave &cfop, const TextoChave &cod, bool icms)
{
    const uint32_t n = uint32_t(m_linhas.size());
    m_linhas.push_back(Linha{SemDoc, SemDoc, 0, 0, cfop.chave, cod.chave, SemDoc, icms, Fixo(), Fixo(), Fixo(), Fixo(),
                             Fixo(), Fixo()});
    if (m_ultimaDaChave[dl.chave] == SemDoc)
        m_primeiraDaChave[dl.chave] = n;
    else
        m_linhas[m_ultimaDaChave[dl.chave]].proxima = n;
    m_ultimaDaChave[dl.chave] = n;
    return n;
}

bool LinhasDoLivro::antesNaTabela(uint32_t a, uint32_t b) const
{
    // Several lines of one key come only from lines always appended: the table's look-up
    // takes the first in its order (day, document, tax code, CFOP as it keeps and compares
    // them), then the first made.
    static const QCollator colacao = [] {
        QCollator c{QLocale(QLocale::Portuguese, QLocale::Brazil)};
        c.setCaseSensitivity(Qt::CaseInsensitive);
        return c;
    }();
    const Linha &x = m_linhas[a], &y = m_linhas[b];
    const DocLinha &dx = m_docs[x.doc], &dy = m_docs[y.doc];
    const std::pair<QString, QString> pares[] = {{dx.diaC.left(2), dy.diaC.left(2)},
                                                 {dx.codDF.left(TamCodDF), dy.codDF.left(TamCodDF)},
                                                 {m_textos[x.codImposto].left(TamCodImposto), m_textos[y.codImposto].left(TamCodImposto)},
                                                 {m_textos[x.cfop].left(TamCFOP), m_textos[y.cfop].left(TamCFOP)}};
    for (const auto &[p, q] : pares)
        if (const int r = colacao.compare(p, q); r != 0)
            return r < 0;
    return a < b;
}

void LinhasDoLivro::somaDocumento(const DocLv &d, bool icms, const QString &codigo, Fixo aliquota)
{
    // As IncLvMPDF appends it: the document's fields (its day the entry's), its CFOP, its own
    // amounts; the ICMS line at the rate its amounts imply.
    uint32_t doc;
    if (d.origem == OrigemLv::Recebido) {
        doc = documento(d);
    } else {
        const uint32_t outro = documento(d);
        DocLinha dl = m_docs[outro];
        dl.diaC = DiaLivro(d.dtEnt);
        m_temUltimo = false;
        doc = novoDocumento(std::move(dl));
    }
    const DocLinha &dl = m_docs[doc];
    const TextoChave cod = textoChave(m_codigos, codigo, TamCodImposto);
    const TextoChave cfop = textoChave(m_cfops, d.cfop.trimmed(), TamCFOP);
    Linha &l = m_linhas[novaLinha(dl, cfop, cod, icms)];
    l.doc = doc;
    l.docEspecie = dl.especie.isEmpty() ? SemDoc : doc;
    l.cfop = cfop.texto;
    l.codImposto = cod.texto;
    l.contabil = LvVrContabil;
    if (icms) {
        l.aliquota = AliquotaEfetiva(d.nVrICMS, d.nBaseICMS);
        l.base = d.nBaseICMS;
        l.valorImposto = d.nVrICMS;
        l.isentas = Fixo();
        l.outros = d.vrOutros;
    } else {
        l.aliquota = aliquota;
        l.base = d.baseIPI;
        l.valorImposto = d.nVrIPI;
        l.isentas = d.iVrIPI;
        l.outros = d.oVrIPI;
    }
}

void LinhasDoLivro::somaConta(const ContaLv &c, Fixo contabil)
{
    const bool transp = c.tipo == TipoConta::Transp;
    DocLinha nova;
    nova.codDF = c.codigo;
    nova.cnpj = c.cnpj;
    nova.especie = EspecieConta(c);
    nova.serieSub = transp ? LvSerieSub : QString();
    nova.serieNum = transp ? c.serieNum : QString();
    nova.uf = c.uf;
    nova.diaC = DiaLivro(c.dtLivro);
    nova.dataD = c.dtEmissao;
    m_temUltimo = false;   // the next document's item is not this bill's
    const uint32_t doc = novoDocumento(std::move(nova));
    const DocLinha &dl = m_docs[doc];
    const TextoChave cod = textoChave(m_codigos, QStringLiteral("01"), TamCodImposto);
    const TextoChave cfop = textoChave(m_cfops, c.cfop, TamCFOP);
    Linha &l = m_linhas[novaLinha(dl, cfop, cod, true)];
    l.doc = doc;
    l.docEspecie = dl.especie.isEmpty() ? SemDoc : doc;
    l.cfop = cfop.texto;
    l.codImposto = cod.texto;
    l.aliquota = AliquotaEfetiva(c.vrICMS, c.baseICMS);
    l.contabil = contabil;
    l.base = c.baseICMS;
    l.valorImposto = c.vrICMS;
    l.isentas = Fixo();
    l.outros = c.vrOutros;
}

namespace {

// The places (0, 1, ...) of texts in the table's order (Portuguese collation, any letter
// case; texts it holds equal share a place).  Texts of digits only (codes, days, CFOPs)
// collate as their characters do, so they are compared as such.
std::vector<uint32_t> postosLv(const std::vector<QString> &valores, const QCollator &colacao)
{
    bool digitos = true;
    for (const QString &v : valores) {
        for (QChar c : v)
            if (c < QLatin1Char('0') || c > QLatin1Char('9')) {
                digitos = false;
                break;
            }
        if (!digitos)
            break;
    }
    auto compara = [&](uint32_t a, uint32_t b) {
        return digitos ? QStringView(valores[a]).compare(QStringView(valores[b])) : colacao.compare(valores[a], valores[b]);
    };
    std::vector<uint32_t> ordem(valores.size());
    for (size_t k = 0; k < ordem.size(); ++k)
        ordem[k] = uint32_t(k);
    std::sort(ordem.begin(), ordem.end(), [&](uint32_t a, uint32_t b) { return compara(a, b) < 0; });
    std::vector<uint32_t> posto(valores.size());
    uint32_t r = 0;
    for (size_t k = 0; k < ordem.size(); ++k) {
        if (k > 0 && compara(ordem[k - 1], ordem[k]) != 0)
            ++r;
        posto[ordem[k]] = r;
    }
    return posto;
}

} // namespace

void LinhasDoLivro::grava()
{
    gravaLinhas(nullptr);
}

void LinhasDoLivro::gravaNumerada()
{
    const QHash<ChaveTexto, int> numeros = numeraPartes();
    gravaLinhas(&numeros);
}

std::vector<uint32_t> LinhasDoLivro::ordemNaTabela() const
{
    // The lines in the order of the table's index (day, document, tax, rate, tax code, CFOP;
    // texts as the table keeps and compares them: cut to their fields, in Portuguese
    // collation without regard to letter case), the first booked first among equals: each
    // row the table takes is then in its place, nothing left to sort before the printing.
    // Each text's places are found once (per document, per distinct text), the lines
    // sorted by them.
    QCollator colacao{QLocale(QLocale::Portuguese, QLocale::Brazil)};
    colacao.setCaseSensitivity(Qt::CaseInsensitive);
    std::vector<uint32_t> dia, doc, codigo, cfop;
    {
        std::vector<QString> v(m_docs.size());
        for (size_t k = 0; k < m_docs.size(); ++k)
            v[k] = m_docs[k].diaC.left(2);
        dia = postosLv(v, colacao);
        for (size_t k = 0; k < m_docs.size(); ++k)
            v[k] = m_docs[k].codDF.left(TamCodDF);
        doc = postosLv(v, colacao);
        v.assign(m_textos.size(), QString());
        for (size_t k = 0; k < m_textos.size(); ++k)
            v[k] = m_textos[k].left(TamCodImposto);
        codigo = postosLv(v, colacao);
        for (size_t k = 0; k < m_textos.size(); ++k)
            v[k] = m_textos[k].left(TamCFOP);
        cfop = postosLv(v, colacao);
    }
    const int icmsAntes = colacao.compare(QStringLiteral("ICMS"), QStringLiteral("IPI"));
    const uint32_t postoICMS = icmsAntes <= 0 ? 0 : 1, postoIPI = icmsAntes >= 0 ? 0 : 1;
    const size_t n = m_linhas.size();
    // Each line's places packed into three numbers, compared in turn (then the line's number).
    struct Posto {
        quint64 diaDocImposto;
        qint64 aliquota;
        quint64 codigoCfop;
    };
    std::vector<Posto> postos(n);
    for (size_t k = 0; k < n; ++k) {
        const Linha &l = m_linhas[k];
        postos[k] = Posto{(quint64(dia[l.doc]) << 33) | (quint64(doc[l.doc]) << 1) | (l.icms ? postoICMS : postoIPI),
                          l.aliquota.bruto(), (quint64(codigo[l.codImposto]) << 32) | cfop[l.cfop]};
    }
    std::vector<uint32_t> ordem(n);
    for (size_t k = 0; k < n; ++k)
        ordem[k] = uint32_t(k);
    std::sort(ordem.begin(), ordem.end(), [&](uint32_t a, uint32_t b) {
        const Posto &x = postos[a], &y = postos[b];
        if (x.diaDocImposto != y.diaDocImposto)
            return x.diaDocImposto < y.diaDocImposto;
        if (x.aliquota != y.aliquota)
            return x.aliquota < y.aliquota;
        if (x.codigoCfop != y.codigoCfop)
            return x.codigoCfop < y.codigoCfop;
        return a < b;
    });
    std::vector<Posto>().swap(postos);
    return ordem;
}

void LinhasDoLivro::empacota(const std::vector<uint32_t> &ordem, const QHash<ChaveTexto, int> *numeros,
                             db::TabelaMemoria &t, db::TabelaMemoria::Carga &carga)
{
    // The rows packed straight from the lines, each field as its setter would have written
    // it, and put into the table at once, in its order.
    enum Fonte {
        Nulo, Numero, CodDF, CNPJ, Especie, SerieSub, SerieNum, UF, DiaC, DataD, Vazio, CFOP, ICMS_IPI, CodICMS_IPI, Aliq,
        VrContabil, VrBase, VrImpost, VrIsentas, VrOutros
    };
    const std::pair<const char *, Fonte> nomes[] = {
        {"CodDF", CodDF}, {"CNPJ", CNPJ}, {"Especie", Especie}, {"Serie_Sub", SerieSub}, {"SerieNum", SerieNum},
        {"UF", UF}, {"DiaC", DiaC}, {"DataD", DataD}, {"Contabil", Vazio}, {"CFOP", CFOP}, {"ICMS_IPI", ICMS_IPI},
        {"CodICMS_IPI", CodICMS_IPI}, {"AliqICMS_IPI", Aliq}, {"VrContabil", VrContabil},
        {"VrBaseICMS_IPI", VrBase}, {"VrImpostICMS_IPI", VrImpost}, {"VrIsentasICMS_IPI", VrIsentas},
        {"VrOutrosICMS_IPI", VrOutros}, {"Obs", Vazio}, {"CodCNPJ", numeros ? Numero : Nulo}};
    std::vector<Fonte> fontes(size_t(t.contagemCampos()), Nulo);
    for (int k = 0; k < t.contagemCampos(); ++k)
        for (const auto &[nome, fonte] : nomes)
            if (t.nomeCampo(k).compare(QLatin1String(nome), Qt::CaseInsensitive) == 0)
                fontes[size_t(k)] = fonte;
    const QString textoICMS = QStringLiteral("ICMS"), textoIPI = QStringLiteral("IPI");
    // The party's number by the line's CNPJ as the table keeps it (cut to its field).
    const int tamCNPJ = numeros ? t.campo(QStringLiteral("CNPJ")).tamanho() : 0;
    auto numero = [&](const QString &cnpj) {
        return numeros->constFind((tamCNPJ > 0 ? cnpj.left(tamCNPJ) : cnpj).toCaseFolded());
    };
    // A block of lines, or of documents, is freed once its last row is packed: the lines come
    // nearly in the order they were booked, so the rows take the blocks' place as they go.
    std::vector<uint32_t> linhasFaltam(m_linhas.blocos()), usosFaltam(m_docs.blocos());
    for (size_t b = 0; b < linhasFaltam.size(); ++b)
        linhasFaltam[b] = uint32_t(m_linhas.tamanhoDoBloco(b));
    for (size_t k = 0; k < m_linhas.size(); ++k) {
        const Linha &l = m_linhas[k];
        ++usosFaltam[m_docs.bloco(l.doc)];
        if (l.docEspecie != SemDoc)
            ++usosFaltam[m_docs.bloco(l.docEspecie)];
    }
    auto usado = [&](uint32_t doc) {
        if (doc != SemDoc && --usosFaltam[m_docs.bloco(doc)] == 0)
            m_docs.libera(m_docs.bloco(doc));
    };
    carga.reserva(ordem.size());
    for (uint32_t k : ordem) {
        const Linha &l = m_linhas[k];
        const DocLinha &d = m_docs[l.doc];
        for (Fonte f : fontes) {
            switch (f) {
            case Nulo: carga.nulo(); break;
            case Numero:
                if (const auto it = numero(d.cnpj); it != numeros->constEnd())
                    carga.inteiro(*it);
                else
                    carga.nulo();
                break;
            case CodDF: carga.texto(d.codDF); break;
            case CNPJ: carga.texto(d.cnpj); break;
            case Especie:
                if (l.docEspecie == SemDoc)
                    carga.nulo();
                else
                    carga.texto(m_docs[l.docEspecie].especie);
                break;
            case SerieSub: carga.texto(d.serieSub); break;
            case SerieNum: carga.texto(d.serieNum); break;
            case UF: carga.texto(d.uf); break;
            case DiaC: carga.texto(d.diaC); break;
            case DataD: carga.data(d.dataD); break;
            case Vazio: carga.texto(QString()); break;
            case CFOP: carga.texto(m_textos[l.cfop]); break;
            case ICMS_IPI: carga.texto(l.icms ? textoICMS : textoIPI); break;
            case CodICMS_IPI: carga.texto(m_textos[l.codImposto]); break;
            case Aliq: carga.fixo(l.aliquota); break;
            case VrContabil: carga.fixo(l.contabil); break;
            case VrBase: carga.fixo(l.base); break;
            case VrImpost: carga.fixo(l.valorImposto); break;
            case VrIsentas: carga.fixo(l.isentas); break;
            case VrOutros: carga.fixo(l.outros); break;
            }
        }
        carga.terminaLinha();
        const uint32_t doc = l.doc, docEspecie = l.docEspecie;
        if (--linhasFaltam[m_linhas.bloco(k)] == 0)
            m_linhas.libera(m_linhas.bloco(k));
        usado(doc);
        usado(docEspecie);
    }
}

void LinhasDoLivro::gravaLinhas(const QHash<ChaveTexto, int> *numeros)
{
    // The look-ups of the lines' keys are done with.
    std::vector<uint32_t>().swap(m_primeiraDaChave);
    std::vector<uint32_t>().swap(m_ultimaDaChave);
    m_chavesDoc = QHash<ChaveDocLinha, uint32_t>();
    m_chavesTexto = QHash<ChaveTexto, uint32_t>();
    std::vector<uint32_t> ordem = ordemNaTabela();
    db::TabelaMemoria &t = *TabelasFiscaisDaExecucao().CDSLvEntSaida;
    db::TabelaMemoria::Carga carga(t);
    try {
        empacota(ordem, numeros, t, carga);
    } catch (...) {
        // Packing frees the lines as it goes: none is left to put in again.
        m_linhas.clear();
        m_docs.clear();
        throw;
    }
    // The lines go before the table takes the rows.
    std::vector<uint32_t>().swap(ordem);
    m_linhas.clear();
    m_docs.clear();
    std::vector<QString>().swap(m_textos);
    m_cfops.clear();
    m_codigos.clear();
    m_temUltimo = false;
    t.acrescentaCarga(carga, t.linhasLidas() == 0);
    gravaPartes();
}

} // namespace vx::livro
