#include "fiscal_files/livro_linhas.h"

#include "core/chaves_hash.h"
#include "core/db/campo.h"
#include "core/db/conexao.h"
#include "core/db/dataset.h"
#include "core/db/erro_banco.h"
#include "core/db/tabela_memoria.h"
#include "core/mensagens.h"
#include "core/modulos/tfmodulesif.h"
#include "core/usecundaria.h"
#include "core/valores.h"
#include "fiscal_files/leitura_periodo.h"
#include "fiscal_files/tabelas_fiscais.h"
#include "fiscal_issued/df_regras.h"
#include "fiscal_issued/impressao_df.h"
#include "purchasing/contas_consumo_regras.h"
#include "purchasing/df_recebido_regras.h"

#include <QCollator>
#include <QHash>
#include <QLocale>
#include <QSet>
#include <QVariant>

#include <algorithm>
#include <deque>
#include <tuple>
#include <vector>

namespace vx::livro {

namespace {

const Fixo CemLv(100);

QString textoDataLv(const QDate &d)
{
    return d.isValid() ? d.toString(QStringLiteral("dd/MM/yyyy")) : QString();
}

// The book's last day (LvDtFim), read once per text: every line asks for it.
QDate fimDoLivro()
{
    thread_local QString texto;
    thread_local QDate fim;
    thread_local bool lido = false;
    if (!lido || texto != LvDtFim) {
        texto = LvDtFim;
        fim = LeData(texto);
        lido = true;
    }
    return fim;
}

// The day column of a line's date (DiaData of its text), made once per date: a document's
// lines share it.
QString diaLv(const QDate &d)
{
    thread_local QDate ultima;
    thread_local QString dia;
    thread_local bool feito = false;
    if (!feito || d != ultima) {
        ultima = d;
        dia = DiaData(textoDataLv(d));
        feito = true;
    }
    return dia;
}

bool temIPI(Fixo base, Fixo nVr, Fixo iVr, Fixo oVr)
{
    return !base.ehZero() || !nVr.ehZero() || !iVr.ehZero() || !oVr.ehZero();
}

QString codigoLv(const QString &c)
{
    return ZeroEsquerda(c, 2);
}

db::TabelaMemoria &livroLv()
{
    return *TabelasFiscaisDaExecucao().CDSLvEntSaida;
}

// The book table's field named by a literal of this file: found by name once (a line sets
// a dozen fields, each look-up by name made and upper-cased a text).  The table and its
// fields live as long as the program.
db::Campo &campoLv(const char *campo)
{
    db::TabelaMemoria &t = livroLv();
    thread_local const db::TabelaMemoria *tabela = nullptr;
    thread_local QHash<const char *, db::Campo *> achados;
    if (tabela != &t) {
        achados.clear();
        tabela = &t;
    }
    db::Campo *&c = achados[campo];
    if (!c)
        c = &t.campo(QLatin1String(campo));
    return *c;
}

void setLv(const char *campo, const QString &v)
{
    campoLv(campo).setAsString(v);
}

void setLv(const char *campo, Fixo v)
{
    campoLv(campo).setAsFixo(v);
}

void somaLv(const char *campo, Fixo v)
{
    db::Campo &c = campoLv(campo);
    c.setAsFixo(c.asFixo() + v);
}

void setDataLv(const char *campo, const QDate &d)
{
    db::Campo &c = campoLv(campo);
    if (d.isValid())
        c.setAsDate(d);
    else
        c.clear();
}

// The descriptive fields every builder writes.
void cabecalhoLinha(const QString &codigo, const QString &cnpj, const QString &especie, const QString &serieSub,
                    const QString &serieNum, const QString &uf, const QDate &dataLivro, const QDate &emissao,
                    const QString &cfop, bool icms, const QString &codImposto, Fixo aliquota)
{
    setLv("CodDF", codigo);
    setLv("CNPJ", cnpj);
    if (!especie.isEmpty())
        setLv("Especie", especie);
    setLv("Serie_Sub", serieSub);
    setLv("SerieNum", serieNum);
    setLv("UF", uf);
    setLv("DiaC", diaLv(dataLivro));
    setDataLv("DataD", emissao);
    setLv("Contabil", QString());
    setLv("CFOP", cfop);
    setLv("ICMS_IPI", icms ? QStringLiteral("ICMS") : QStringLiteral("IPI"));
    setLv("CodICMS_IPI", codImposto);
    setLv("AliqICMS_IPI", aliquota);
}

LinhasDoLivro *destinoLv = nullptr;

void linhaItem(const DocLv &d, const ItemLv &i, bool icms, const QString &codigo, Fixo aliquota)
{
    if (destinoLv) {
        destinoLv->somaItem(d, i, icms, codigo, aliquota);
        return;
    }
    db::TabelaMemoria &t = livroLv();
    const QString imposto = icms ? QStringLiteral("ICMS") : QStringLiteral("IPI");
    const bool achou = t.locate(QStringLiteral("CodDF;CNPJ;AliqICMS_IPI;ICMS_IPI;CodICMS_IPI;CFOP"),
                                {d.codigo, d.cnpj, QVariant::fromValue(aliquota), imposto, codigo, LvCFOP},
                                db::LocSemCaixa);
    if (achou)
        t.edit();
    else
        t.append();
    const QDate dataLivro = d.origem == OrigemLv::Emitido ? d.dtEmissao : d.dtEnt;
    cabecalhoLinha(d.codigo, d.cnpj, EspecieDF(d.modelo, fimDoLivro(), d.origem), LvSerieSub, d.serieNum, d.uf,
                   dataLivro, d.dtEmissao, LvCFOP, icms, codigo, aliquota);
    somaLv("VrContabil", LvVrContabil);
    if (icms) {
        somaLv("VrBaseICMS_IPI", i.nBaseICMS);
        somaLv("VrImpostICMS_IPI", i.nVrICMS);
        setLv("VrIsentasICMS_IPI", Fixo());
        somaLv("VrOutrosICMS_IPI", LvVrOutros);
    } else {
        somaLv("VrBaseICMS_IPI", i.baseIPI);
        somaLv("VrImpostICMS_IPI", i.nVrIPI);
        somaLv("VrIsentasICMS_IPI", i.iVrIPI);
        somaLv("VrOutrosICMS_IPI", i.oVrIPI);
    }
    setLv("Obs", QString());
    t.post();
}

void linhaConta(const ContaLv &c, Fixo contabil)
{
    if (destinoLv) {
        destinoLv->somaConta(c, contabil);
        return;
    }
    db::TabelaMemoria &t = livroLv();
    t.append();
    const bool transp = c.tipo == TipoConta::Transp;
    cabecalhoLinha(c.codigo, c.cnpj, EspecieConta(c), transp ? LvSerieSub : QString(), transp ? c.serieNum : QString(),
                   c.uf, c.dtLivro, c.dtEmissao, c.cfop, true, QStringLiteral("01"), AliquotaEfetiva(c.vrICMS, c.baseICMS));
    setLv("VrContabil", contabil);
    setLv("VrBaseICMS_IPI", c.baseICMS);
    setLv("VrImpostICMS_IPI", c.vrICMS);
    setLv("VrIsentasICMS_IPI", Fixo());
    setLv("VrOutrosICMS_IPI", c.vrOutros);
    setLv("Obs", QString());
    t.post();
}

QString nomeDocumentoLv(const DocLv &d)
{
    return d.origem == OrigemLv::Emitido ? QStringLiteral("emitido") : QStringLiteral("recebido");
}

} // namespace

Exato ParteDespesas(const DocLv &d, const ItemLv &i)
{
    const Fixo despesas = d.vrFrete + d.vrSeguro + d.vrOutras;
    if (despesas.ehZero() || d.vrLiqDF.ehZero() || i.totalLiq.ehZero())
        return Exato();
    return i.totalLiq * despesas / d.vrLiqDF;
}

ValoresExatosLv ValoresItem(const DocLv &d, const ItemLv &i, const QString &regime)
{
    ValoresExatosLv v;
    const Exato parte = ParteDespesas(d, i);
    if (df::RegimeSimples(regime)) {
        v.outros = Exato(i.totalLiq + i.aVrICMS + i.iVrIPI + i.oVrIPI + i.nVrIPI) + parte;
        v.contabil = v.outros;
    } else {
        const QString tipo = i.aTipoICMS.trimmed();
        const Fixo a07 = tipo == QLatin1String("07") ? i.aVrICMS : Fixo();
        const Fixo a03 = tipo == QLatin1String("03") && d.operacao.trimmed() == QLatin1String("03") ? i.aVrICMS : Fixo();
        v.contabil = Exato(i.totalLiq + i.nVrIPI + a07 + a03) + parte;
        v.outros = !i.aBaseICMS.ehZero() || !i.iBaseICMS.ehZero() ? i.aBaseICMS + i.iBaseICMS : i.totalLiq - i.nBaseICMS;
    }
    if (!d.descont.ehZero() && !v.outros.ehZero())
        v.outros = (v.outros * (CemLv - d.descont) / CemLv).arredonda(2);
    return v;
}

ValoresLv ValoresDocumento(const DocLv &d, const QString &regime)
{
    ValoresLv v;
    v.outros = d.vrOutros.arredonda(2);
    if (df::RegimeSimples(regime)) {
        v.contabil = v.outros;
    } else {
        const QString tipo = d.aTipoICMS.trimmed();
        const bool substituicao = tipo == QLatin1String("07") || tipo == QLatin1String("03");
        v.contabil = (d.vrLiqDF + d.vrFrete + d.vrSeguro + d.vrOutras + d.nVrIPI + (substituicao ? d.aVrICMS : Fixo()))
                         .arredonda(2);
    }
    return v;
}

void RateiaCentavos(std::vector<Fixo> &valores)
{
    const std::vector<Exato> exatos(valores.begin(), valores.end());
    valores = valores::RateiaCentavos(exatos);
}

std::vector<ValoresLv> ValoresDosItens(const DocLv &d, const QString &regime)
{
    std::vector<Exato> contabil, outros;
    contabil.reserve(d.itens.size());
    outros.reserve(d.itens.size());
    for (const ItemLv &i : d.itens) {
        const ValoresExatosLv e = ValoresItem(d, i, regime);
        contabil.push_back(e.contabil);
        outros.push_back(e.outros);
    }
    const std::vector<Fixo> c = valores::RateiaCentavos(contabil);
    const std::vector<Fixo> o = valores::RateiaCentavos(outros);
    std::vector<ValoresLv> v(d.itens.size());
    for (size_t k = 0; k < v.size(); ++k) {
        v[k].contabil = c[k];
        v[k].outros = o[k];
    }
    return v;
}

QString CFOPItem(const DocLv &d, const ItemLv &i)
{
    const QString proprio = VazioSeMascara(i.cfop).trimmed();
    if (!proprio.isEmpty())
        return i.cfop.trimmed();
    return VazioSeMascara(d.cfop).trimmed().isEmpty() ? QString() : d.cfop.trimmed();
}

QString EspecieDF(const QString &modelo, const QDate &fimMes, OrigemLv origem)
{
    const QString m = modelo.trimmed().toUpper();
    if (!fimMes.isValid())
        return QString();
    if (m == QLatin1String("36"))
        return QStringLiteral("NF Avulsa");
    if (fimMes < QDate(2005, 1, 1))
        return m == QLatin1String("01") ? QStringLiteral("NF1/1A") : QString();
    if (m == QLatin1String("01"))
        return QStringLiteral("NF1");
    if (m == QLatin1String("1A"))
        return QStringLiteral("NF1A");
    if (m == QLatin1String("55") && origem == OrigemLv::Recebido && fimMes > QDate(2008, 12, 31))
        return QStringLiteral("NF-e");
    return QString();
}

QString EspecieConta(const ContaLv &c)
{
    switch (c.tipo) {
    case TipoConta::Telec:
        return QStringLiteral("DF Tele");
    case TipoConta::Elet:
        return QStringLiteral("DF Elet");
    case TipoConta::Transp:
        break;
    }
    const QString m = c.modelo.trimmed();
    if (m == QLatin1String("08"))
        return QStringLiteral("Trp.Rod.");
    if (m == QLatin1String("09"))
        return QStringLiteral("Trp.Aqt.");
    if (m == QLatin1String("10"))
        return QStringLiteral("Trp.Aereo");
    if (m == QLatin1String("11"))
        return QStringLiteral("Trp.Ferr.");
    if (m == QLatin1String("39"))
        return QStringLiteral("Trp.Avulso");
    return QString();
}

QString SerieSub(const QString &serie, const QString &subSerie)
{
    if (subSerie.trimmed().isEmpty())
        return serie;
    return serie + QLatin1Char('-') + subSerie;
}

Fixo AliquotaEfetiva(Fixo imposto, Fixo base)
{
    if (imposto.ehZero() || base.ehZero())
        return Fixo();
    return (imposto * CemLv / base).arredonda(1);
}

void IncLvPADF(const DocLv &d, const ItemLv &i, bool icms, const QString &codigo, Fixo aliquota)
{
    linhaItem(d, i, icms, codigo, aliquota);
}

void IncLvMPDF(bool modoItem, const DocLv &d, const ItemLv *i, bool icms, const QString &codigo, Fixo aliquota)
{
    if (modoItem && i) {
        linhaItem(d, *i, icms, codigo, aliquota);
        return;
    }
    if (destinoLv) {
        destinoLv->somaDocumento(d, icms, codigo, aliquota);
        return;
    }
    db::TabelaMemoria &t = livroLv();
    t.append();
    cabecalhoLinha(d.codigo, d.cnpj, EspecieDF(d.modelo, fimDoLivro(), d.origem), LvSerieSub, d.serieNum, d.uf,
                   d.dtEnt, d.dtEmissao, d.cfop.trimmed(), icms, codigo, aliquota);
    setLv("VrContabil", LvVrContabil);
    if (icms) {
        setLv("VrBaseICMS_IPI", d.nBaseICMS);
        setLv("AliqICMS_IPI", AliquotaEfetiva(d.nVrICMS, d.nBaseICMS));
        setLv("VrImpostICMS_IPI", d.nVrICMS);
        setLv("VrIsentasICMS_IPI", Fixo());
        setLv("VrOutrosICMS_IPI", d.vrOutros);
    } else {
        setLv("VrBaseICMS_IPI", d.baseIPI);
        setLv("VrImpostICMS_IPI", d.nVrIPI);
        setLv("VrIsentasICMS_IPI", d.iVrIPI);
        setLv("VrOutrosICMS_IPI", d.oVrIPI);
    }
    setLv("Obs", QString());
    t.post();
}

void IncLvTransp(const ContaLv &c)
{
    linhaConta(c, LvVrContabil);
}

void IncLvTelec(const ContaLv &c)
{
    linhaConta(c, c.valor);
}

void IncLvElet(const ContaLv &c)
{
    linhaConta(c, c.valor);
}

LinhasDoLivro::LinhasDoLivro() : m_anterior(destinoLv)
{
    destinoLv = this;
}

LinhasDoLivro::~LinhasDoLivro()
{
    destinoLv = m_anterior;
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
    const QDate fim = fimDoLivro();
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
    dl.diaC = diaLv(d.origem == OrigemLv::Emitido ? d.dtEmissao : d.dtEnt);
    dl.dataD = d.dtEmissao;
    return novoDocumento(std::move(dl));
}

uint32_t LinhasDoLivro::novoDocumento(DocLinha dl)
{
    // The code and the party as the table keeps them (cut to their fields) and as its
    // look-up compares them (any letter case); a text that does not fit is never found.
    const QString chave = dl.codDF.left(10).toCaseFolded() + QChar(0x1f) + dl.cnpj.left(18).toCaseFolded();
    dl.chave = m_chavesDoc.value(chave, uint32_t(m_chavesDoc.size()));
    if (dl.chave == uint32_t(m_chavesDoc.size())) {
        m_chavesDoc.insert(chave, dl.chave);
        m_primeiraDaChave.push_back(SemDoc);
        m_ultimaDaChave.push_back(SemDoc);
    }
    dl.cabe = dl.codDF.size() <= 10 && dl.cnpj.size() <= 18;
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
    const TextoChave cod = textoChave(m_codigos, codigo, 2);
    const TextoChave cfop = textoChave(m_cfops, LvCFOP, 5);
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
                                                 {dx.codDF.left(10), dy.codDF.left(10)},
                                                 {m_textos[x.codImposto].left(2), m_textos[y.codImposto].left(2)},
                                                 {m_textos[x.cfop].left(5), m_textos[y.cfop].left(5)}};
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
        dl.diaC = diaLv(d.dtEnt);
        m_temUltimo = false;
        doc = novoDocumento(std::move(dl));
    }
    const DocLinha &dl = m_docs[doc];
    const TextoChave cod = textoChave(m_codigos, codigo, 2);
    const TextoChave cfop = textoChave(m_cfops, d.cfop.trimmed(), 5);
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
    nova.diaC = diaLv(c.dtLivro);
    nova.dataD = c.dtEmissao;
    m_temUltimo = false;   // the next document's item is not this bill's
    const uint32_t doc = novoDocumento(std::move(nova));
    const DocLinha &dl = m_docs[doc];
    const TextoChave cod = textoChave(m_codigos, QStringLiteral("01"), 2);
    const TextoChave cfop = textoChave(m_cfops, c.cfop, 5);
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

void LinhasDoLivro::gravaLinhas(const QHash<ChaveTexto, int> *numeros)
{
    // The lines in the order of the table's index (day, document, tax, rate, tax code, CFOP;
    // texts as the table keeps and compares them: cut to their fields, in Portuguese
    // collation without regard to letter case), the first booked first among equals: each
    // row the table takes is then in its place, nothing left to sort before the printing.
    // Each text's places are found once (per document, per distinct text), the lines
    // sorted by them.
    std::vector<uint32_t>().swap(m_primeiraDaChave);
    std::vector<uint32_t>().swap(m_ultimaDaChave);
    m_chavesDoc = QHash<ChaveTexto, uint32_t>();
    m_chavesTexto = QHash<ChaveTexto, uint32_t>();
    QCollator colacao{QLocale(QLocale::Portuguese, QLocale::Brazil)};
    colacao.setCaseSensitivity(Qt::CaseInsensitive);
    std::vector<uint32_t> dia, doc, codigo, cfop;
    {
        std::vector<QString> v(m_docs.size());
        for (size_t k = 0; k < m_docs.size(); ++k)
            v[k] = m_docs[k].diaC.left(2);
        dia = postosLv(v, colacao);
        for (size_t k = 0; k < m_docs.size(); ++k)
            v[k] = m_docs[k].codDF.left(10);
        doc = postosLv(v, colacao);
        v.assign(m_textos.size(), QString());
        for (size_t k = 0; k < m_textos.size(); ++k)
            v[k] = m_textos[k].left(2);
        codigo = postosLv(v, colacao);
        for (size_t k = 0; k < m_textos.size(); ++k)
            v[k] = m_textos[k].left(5);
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

    // The rows packed straight from the lines, each field as its setter would have written
    // it, and put into the table at once, in its order.
    db::TabelaMemoria &t = livroLv();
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
    db::TabelaMemoria::Carga carga(t);
    carga.reserva(n);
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

QString MsgSemCFOP(const DocLv &d)
{
    return QStringLiteral("O documento %1 %2 (CNPJ/CPF %3) está sem CFOP e não foi incluído no livro. "
                          "Informe o CFOP no documento e tente novamente.")
        .arg(nomeDocumentoLv(d), d.codigo, d.cnpj);
}

bool PorItem(const DocLv &d)
{
    return d.origem == OrigemLv::Emitido || d.comItens;
}

bool ConfereCFOP(const DocLv &d)
{
    if (PorItem(d)) {
        for (const ItemLv &i : d.itens)
            if (CFOPItem(d, i).isEmpty()) {
                MsgErro(MsgSemCFOP(d));
                return false;
            }
    } else if (VazioSeMascara(d.cfop).trimmed().isEmpty()) {
        MsgErro(MsgSemCFOP(d));
        return false;
    }
    return true;
}

bool LancaDocumento(const DocLv &d, const QString &regime)
{
    // Refused before anything is booked, so that no document is half in the book.
    if (!ConfereCFOP(d))
        return false;
    const bool porItem = PorItem(d);

    LvSerieSub = SerieSub(d.serie, d.subSerie);
    if (porItem) {
        const std::vector<ValoresLv> valores = ValoresDosItens(d, regime);
        for (size_t k = 0; k < d.itens.size(); ++k) {
            const ItemLv &i = d.itens[k];
            LvCFOP = CFOPItem(d, i);
            const QString codICMS = codigoLv(i.codICMS);
            const QString codIPI = codigoLv(i.codIPI);
            const ValoresLv &v = valores[k];
            LvVrContabil = v.contabil;
            LvVrOutros = v.outros;
            const bool ipi = temIPI(i.baseIPI, i.nVrIPI, i.iVrIPI, i.oVrIPI);
            if (d.origem == OrigemLv::Emitido) {
                IncLvPADF(d, i, true, codICMS, i.nICMS);
                if (ipi)
                    IncLvPADF(d, i, false, codIPI, i.nIPI);
            } else {
                IncLvMPDF(true, d, &i, true, codICMS, i.nICMS);
                if (ipi)
                    IncLvMPDF(true, d, &i, false, codIPI, i.nIPI);
            }
        }
    } else {
        const ValoresLv v = ValoresDocumento(d, regime);
        LvVrContabil = v.contabil;
        LvVrOutros = v.outros;
        LvCFOP = d.cfop.trimmed();
        IncLvMPDF(false, d, nullptr, true, codigoLv(d.codICMS), d.nICMS);
        if (temIPI(d.baseIPI, d.nVrIPI, d.iVrIPI, d.oVrIPI))
            IncLvMPDF(false, d, nullptr, false, codigoLv(d.codIPI), df::PercentualDe(d.nVrIPI, d.baseIPI).arredonda(2));
    }
    if (destinoLv)
        destinoLv->tomaParte(d.cnpj, d.cgf, d.nome, d.uf);
    else
        IncLvPart(d.cnpj, d.cgf, d.nome, d.uf);
    return true;
}

QString MsgSemCFOP(const ContaLv &c)
{
    const char *tipo = c.tipo == TipoConta::Transp ? "de transporte"
                       : c.tipo == TipoConta::Telec ? "de telecomunicação"
                                                    : "de energia elétrica";
    return QStringLiteral("O documento %1 %2 (CNPJ/CPF %3) está sem CFOP e não foi incluído no livro. "
                          "Informe o CFOP no documento e tente novamente.")
        .arg(QString::fromUtf8(tipo), c.codigo, c.cnpj);
}

bool ConfereCFOP(const ContaLv &c)
{
    if (VazioSeMascara(c.cfop).trimmed().isEmpty()) {
        MsgErro(MsgSemCFOP(c));
        return false;
    }
    return true;
}

bool LancaConta(const ContaLv &c)
{
    if (!ConfereCFOP(c))
        return false;
    switch (c.tipo) {
    case TipoConta::Transp:
        LvSerieSub = SerieSub(c.serie, c.subSerie);
        LvVrContabil = (c.valor - c.vrDescont).arredonda(2);
        IncLvTransp(c);
        break;
    case TipoConta::Telec:
        IncLvTelec(c);
        break;
    case TipoConta::Elet:
        IncLvElet(c);
        break;
    }
    if (destinoLv)
        destinoLv->tomaParte(c.cnpj, c.cgf, c.nome, c.uf);
    else
        IncLvPart(c.cnpj, c.cgf, c.nome, c.uf);
    return true;
}

// --- reading ---

namespace {

Fixo fx(db::DataSet &ds, const char *campo)
{
    return ds.campo(QLatin1String(campo)).asFixo();
}

QString tx(db::DataSet &ds, const char *campo)
{
    return ds.campo(QLatin1String(campo)).asString();
}

void abrePeriodoLv(db::DataSet *ds, const QString &sql, const QDate &inicio, const QDate &fim)
{
    ds->close();
    ds->setSql(sql);
    ds->setParametro(QStringLiteral("I"), inicio);
    ds->setParametro(QStringLiteral("F"), fim);
    ds->open();
}

} // namespace

namespace {

const QString DeEmitidosLv = QStringLiteral("from PADF a left join AIDF b on ( b.CodDF = a.Codigo and b.Flag <> 3 ) "
                                            "where a.Flag <> 3 and a.DtEmissao between :I and :F and a.Operacao = :O");


// The columns the book reads of an issued item, in the select's order, then SEQ and CODDF.
const char *const ColunasItemEmitidoLv =
    "CFOP, CODICMS, CODIPI, ATIPOICMS, NICMS, NIPI, NBASEICMS, ABASEICMS, IBASEICMS, BASEIPI, "
    "QUANT, VRBRUTO, VRLIQ, AICMSAGRE, AICMS, IICMS, IIPI, OIPI, SEQ, CODDF";

// The codes and bases an item row of either kind starts with (columns 0 to 9 of
// ColunasItemEmitidoLv and ColunasItemRecebidoLv).
ItemLv codigosEBasesLv(const QVariantList &r)
{
    auto tx = [&r](int i) { return r.at(i).isNull() ? QString() : r.at(i).toString(); };
    auto fx = [&r](int i) { return FixoDe(r.at(i)); };
    ItemLv i;
    i.cfop = tx(0);
    i.codICMS = tx(1);
    i.codIPI = tx(2);
    i.aTipoICMS = tx(3);
    i.nICMS = fx(4);
    i.nIPI = fx(5);
    i.nBaseICMS = fx(6);
    i.aBaseICMS = fx(7);
    i.iBaseICMS = fx(8);
    i.baseIPI = fx(9);
    return i;
}

// The values the line calculation gave (an issued or a received item's).
template <class Valores>
void poeValoresLv(ItemLv &i, const Valores &v)
{
    i.totalLiq = v.totalLiq;
    i.nVrICMS = v.nVrIcms;
    i.aVrICMS = v.aVrIcms;
    i.iVrIPI = v.iVrIpi;
    i.oVrIPI = v.oVrIpi;
    i.nVrIPI = v.nVrIpi;
}

// An issued item from its row (ColunasItemEmitidoLv), its values calculated as the item
// dataset calculates them.
ItemLv itemEmitidoLv(const QVariantList &r, int dec)
{
    auto fx = [&r](int i) { return FixoDe(r.at(i)); };
    ItemLv i = codigosEBasesLv(r);
    df::Linha l;
    l.quant = fx(10);
    l.vrBruto = fx(11);
    l.vrLiq = fx(12);
    l.nBase = i.nBaseICMS;
    l.nAliq = i.nICMS;
    l.aAgre = fx(13);
    l.aBase = i.aBaseICMS;
    l.aAliq = fx(14);
    l.iBase = i.iBaseICMS;
    l.iAliq = fx(15);
    l.baseIpi = i.baseIPI;
    l.iIpi = fx(16);
    l.oIpi = fx(17);
    l.nIpi = i.nIPI;
    poeValoresLv(i, df::CalculaLinha(l, dec));
    return i;
}

} // namespace

namespace {

// The columns the book reads of an issued document and its AIDF row, in the select's order:
// the document's own, those its net value is worked out from (as the document dataset's
// calculated VrLiqDF), then the AIDF row's series.
const char *const ColunasEmitidoLv =
    "a.CODIGO, a.CNPJ_CPF, a.CGF, a.UF, a.MODELO, a.OPERACAO, a.DTEMISSAO, a.VRFRETE, a.VRSEGURO, a.VROUTRAS, "
    "a.DESCONT, a.CFOP1, a.CLIENTE, a.VALOR, a.VRDESCONT, a.NBASEICMS, a.NVRICMS, a.ABASEICMS, a.AVRICMS, "
    "a.IBASEICMS, a.IVRICMS, a.BASEIPI, a.IVRIPI, a.OVRIPI, a.NVRIPI, a.SIMPLESCREDICMS, a.SIMPLESVRCREDICMS, "
    "a.SUFRAMA, b.SERIE, b.SUBSERIE, b.SERIENUM";

// An issued document from its row (ColunasEmitidoLv), without its items.
DocLv emitidoLv(const QVariantList &r, int dec, const QString &regime)
{
    auto tx = [&r](int i) { return r.at(i).isNull() ? QString() : r.at(i).toString(); };
    auto fx = [&r](int i) { return FixoDe(r.at(i)); };
    DocLv d;
    d.origem = OrigemLv::Emitido;
    d.codigo = tx(0);
    d.cnpj = tx(1);
    d.cgf = tx(2);
    d.uf = tx(3);
    d.modelo = tx(4);
    d.operacao = tx(5);
    d.dtEmissao = r.at(6).isNull() ? QDate() : r.at(6).toDate();
    d.vrFrete = fx(7);
    d.vrSeguro = fx(8);
    d.vrOutras = fx(9);
    d.descont = fx(10);
    d.cfop = tx(11);
    d.nome = tx(12);
    df::Cabecalho c;
    c.valor = fx(13);
    c.vrDescont = fx(14);
    c.nBase = fx(15);
    c.nVrIcms = fx(16);
    c.aBase = fx(17);
    c.aVrIcms = fx(18);
    c.iBase = fx(19);
    c.iVrIcms = fx(20);
    c.baseIpi = fx(21);
    c.iVrIpi = fx(22);
    c.oVrIpi = fx(23);
    c.nVrIpi = fx(24);
    c.vrFrete = d.vrFrete;
    c.vrSeguro = d.vrSeguro;
    c.vrOutras = d.vrOutras;
    c.simplesCred = fx(25);
    c.simplesVrCred = fx(26);
    c.suframa = tx(27);
    d.vrLiqDF = df::CalculaCabecalho(c, dec, regime).vrLiqDF;
    d.serie = tx(28);
    d.subSerie = tx(29);
    d.serieNum = tx(30);
    return d;
}

} // namespace

bool PercorreEmitidosLivro(const QDate &inicio, const QDate &fim, const QString &operacao,
                           const std::function<bool(const DocLv &)> &comDoc)
{
    return PercorreEmitidosLivro(inicio, fim, operacao, comDoc, {});
}

bool PercorreEmitidosLivro(const QDate &inicio, const QDate &fim, const QString &operacao,
                           const std::function<bool(const DocLv &)> &comDoc, const std::function<void(int)> &contados)
{
    // The documents and their items read by column position, all from one snapshot (a
    // document and its items as they stood together): the month's documents first (in the
    // book's order, then by the row itself), then their items by one join of the same
    // documents in the same order, so that a document's items come together and each
    // document is handed over as soon as they have come (one select per block of documents
    // cost the engine more than the rows).
    fixo::Leitura leitura(FModuleSif->conexao());
    const QString ordem = QStringLiteral(" order by a.DtEmissao, a.Codigo, a.RDB$DB_KEY");
    const QVariantList params{inicio, fim, operacao};
    QString sqlDocs = QStringLiteral("select ") + QLatin1String(ColunasEmitidoLv) + QStringLiteral(", a.RDB$DB_KEY ")
                      + DeEmitidosLv + ordem;
    sqlDocs.replace(QStringLiteral(":I"), QStringLiteral("?")).replace(QStringLiteral(":F"), QStringLiteral("?")).replace(QStringLiteral(":O"), QStringLiteral("?"));
    QStringList colItens = QString::fromLatin1(ColunasItemEmitidoLv).split(QStringLiteral(", "));
    colItens.removeLast();   // CODDF: the item's document comes as its row
    for (QString &c : colItens)
        c.prepend(QStringLiteral("i."));
    const QString sqlItens = QStringLiteral("select ") + colItens.join(QStringLiteral(", "))
                             + QStringLiteral(", d.K from (select a.Codigo, a.RDB$DB_KEY from PADF a where a.Flag <> 3 "
                                              "and a.DtEmissao between ? and ? and a.Operacao = ?")
                             + ordem + QStringLiteral(") d (Codigo, K) join PADFItem i on i.CodDF = d.Codigo where i.Flag <> 3");
    const int nItem = int(colItens.size());   // SEQ is the last of them
    const int dec = df::Decimais();
    const QString regime = df::Regime();

    // The month's headers in blocks (one array grown by doubling moved every header each time).
    std::deque<DocLv> docs;
    std::deque<QByteArray> linhas;
    QHash<ChaveBytes, size_t> primeiraDe;
    const int nDoc = int(QString::fromLatin1(ColunasEmitidoLv).count(QLatin1Char(',')) + 1);
    leitura.percorreLinhas(sqlDocs, params, [&](const QVariantList &r) {
        docs.push_back(emitidoLv(r, dec, regime));
        linhas.push_back(r.at(nDoc).toByteArray());
        if (!primeiraDe.contains(linhas.back()))   // a document's rows come together: the first kept
            primeiraDe.insert(linhas.back(), docs.size() - 1);
    });
    if (contados)
        contados(int(docs.size()));

    bool inteiro = true;
    size_t entregues = 0;
    auto entregaAte = [&](size_t ate) {
        for (; inteiro && entregues < ate; ++entregues) {
            if (!comDoc(docs[entregues]))
                inteiro = false;
            docs[entregues] = DocLv();   // booked: nothing of it kept
        }
        return inteiro;
    };
    // The items of the document being read, with their SEQ; its first row.
    std::vector<std::pair<QVariant, ItemLv>> lidos;
    size_t atual = size_t(-1);
    auto fechaItens = [&] {
        if (atual == size_t(-1))
            return;
        std::vector<ItemLv> itens;
        fixo::OrdenaItensDeEntrada(lidos, itens);
        lidos.clear();
        // Every row of the document (one per live AIDF row) takes its items.
        for (size_t k = atual + 1; k < docs.size() && linhas[k] == linhas[atual]; ++k)
            docs[k].itens = itens;
        docs[atual].itens = std::move(itens);
    };
    QByteArray linhaAtual;
    leitura.percorreAte(sqlItens, params, [&](const QVariantList &r) {
        const QByteArray linha = r.at(nItem).toByteArray();
        if (atual == size_t(-1) || linha != linhaAtual) {
            fechaItens();
            const auto it = primeiraDe.constFind(linha);
            if (it == primeiraDe.constEnd() || *it < entregues)
                throw db::ErroBanco(QStringLiteral("Os itens dos documentos emitidos não vieram na ordem dos documentos."));
            atual = *it;
            linhaAtual = linha;
            if (!entregaAte(atual))   // the documents before it have all their items
                return false;
        }
        lidos.emplace_back(r.at(nItem - 1), itemEmitidoLv(r, dec));
        return true;
    });
    if (inteiro) {
        fechaItens();
        entregaAte(docs.size());
    }
    return inteiro;
}

namespace {

// The columns the book reads of a received raw-material document, in the select's order:
// its own, those its other value is worked out from (as the header dataset's calculated
// VrLiqDF and VrOutros), and what names its items.
const char *const ColunasRecebidoLv =
    "CODIGO, CNPJ_CPF, CGF, UF, MODELO, OPERACAO, SERIE, SERIENUM, DTEMISSAO, VRFRETE, VRSEGURO, VROUTRAS, "
    "DESCONT, SUBSERIE, CFOP, FORNEC, DTENT, ITEM, CODICMS, CODIPI, ATIPOICMS, NBASEICMS, NVRICMS, AVRICMS, "
    "BASEIPI, NVRIPI, IVRIPI, OVRIPI, VALOR, VRDESCONT, ABASEICMS, IBASEICMS, QTDEC, CODFORNEC";

// The columns of a received item, then SEQ, CODDF, CODFORNEC and MODELO.
const char *const ColunasItemRecebidoLv =
    "CFOP, CODICMS, CODIPI, ATIPOICMS, NICMS, NIPI, NBASEICMS, ABASEICMS, IBASEICMS, BASEIPI, "
    "QUANT, VRBRUTO, VRLIQ, AICMS, IICMS, IIPI, OIPI, SEQ, CODDF, CODFORNEC, MODELO";

// A received document from its row (ColunasRecebidoLv), without its items; *qtDec its QTDEC.
DocLv recebidoLv(const QVariantList &r, const QString &regime, int *qtDec)
{
    auto tx = [&r](int i) { return r.at(i).isNull() ? QString() : r.at(i).toString(); };
    auto fx = [&r](int i) { return FixoDe(r.at(i)); };
    DocLv d;
    d.origem = OrigemLv::Recebido;
    d.codigo = tx(0);
    d.cnpj = tx(1);
    d.cgf = tx(2);
    d.uf = tx(3);
    d.modelo = tx(4);
    d.operacao = tx(5);
    d.serie = tx(6);
    d.serieNum = tx(7);
    d.dtEmissao = r.at(8).isNull() ? QDate() : r.at(8).toDate();
    d.vrFrete = fx(9);
    d.vrSeguro = fx(10);
    d.vrOutras = fx(11);
    d.descont = fx(12);
    d.subSerie = tx(13);
    d.cfop = tx(14);
    d.nome = tx(15);
    d.dtEnt = r.at(16).isNull() ? QDate() : r.at(16).toDate();
    d.comItens = tx(17).trimmed() == QLatin1String("Sim");
    d.codICMS = tx(18);
    d.codIPI = tx(19);
    d.aTipoICMS = tx(20);
    d.nBaseICMS = fx(21);
    d.nVrICMS = fx(22);
    d.aVrICMS = fx(23);
    d.baseIPI = fx(24);
    d.nVrIPI = fx(25);
    d.iVrIPI = fx(26);
    d.oVrIPI = fx(27);
    d.nICMS = AliquotaEfetiva(d.nVrICMS, d.nBaseICMS);
    *qtDec = r.at(32).isNull() ? 0 : r.at(32).toInt();
    // As the header dataset works out its values (the same fields of the header).
    recebido::Totais t;
    t.valor = fx(28);
    t.vrDescont = fx(29);
    t.nBase = d.nBaseICMS;
    t.aBase = fx(30);
    t.aVrIcms = d.aVrICMS;
    t.iBase = fx(31);
    t.iVrIpi = d.iVrIPI;
    t.oVrIpi = d.oVrIPI;
    t.nVrIpi = d.nVrIPI;
    t.vrFrete = d.vrFrete;
    t.vrSeguro = d.vrSeguro;
    t.vrOutras = d.vrOutras;
    const recebido::Calculados c = recebido::TotalizaDF(t, df::Regime(), *qtDec > 0 ? *qtDec : df::Decimais());
    d.vrLiqDF = c.vrLiqDF;
    d.vrOutros = c.vrOutros;
    return d;
}

// A received item from its row (ColunasItemRecebidoLv), valued as the item dataset values it
// (dec: its header's).
ItemLv itemRecebidoLv(const QVariantList &r, int dec)
{
    auto fx = [&r](int i) { return FixoDe(r.at(i)); };
    ItemLv i = codigosEBasesLv(r);
    recebido::Item it;
    it.quant = fx(10);
    it.vrBruto = fx(11);
    it.vrLiq = fx(12);
    it.nBase = i.nBaseICMS;
    it.nAliq = i.nICMS;
    it.aBase = i.aBaseICMS;
    it.aAliq = fx(13);
    it.iBase = i.iBaseICMS;
    it.iAliq = fx(14);
    it.baseIpi = i.baseIPI;
    it.iIpi = fx(15);
    it.oIpi = fx(16);
    it.nIpi = i.nIPI;
    poeValoresLv(i, recebido::CalculaItem(it, dec));
    return i;
}

// A received document's items as "CodDF = ? and CodFornec = ? and Modelo = ?" finds them: the
// code and model without trailing blanks, the supplier as a number (a header without one
// asks for 0); an item without a supplier or model matches none.
QString chaveItemRecebidoLv(const QString &codigo, qint64 fornec, const QString &modelo)
{
    return fixo::SemBrancosFinais(codigo) + QChar(0x1f) + QString::number(fornec) + QChar(0x1f)
           + fixo::SemBrancosFinais(modelo);
}

struct RecebidoLidoLv {
    DocLv doc;
    qint64 fornec = 0;
    int dec = 0;   // its items' decimals
};

} // namespace

void PercorreRecebidosLivro(const QDate &inicio, const QDate &fim, const std::function<void(DocLv &&)> &comDoc)
{
    // The documents by column position, then the items of all of them by one join of the
    // month's codes, all from one snapshot (a select of the items per block of documents cost
    // the engine more than the rows).  An item goes to every document of its code, supplier
    // and model; the items of other documents of the same code are left.
    fixo::Leitura leitura(FModuleSif->conexao());
    const QString regime = df::Regime();
    std::vector<RecebidoLidoLv> docs;
    leitura.percorreLinhas(QStringLiteral("select ") + QLatin1String(ColunasRecebidoLv)
                               + QStringLiteral(" from MPDF where Flag <> 3 and DtEnt between ? and ? "
                                                "and Operacao = '02' order by DtEnt, Codigo"),
                           {inicio, fim}, [&](const QVariantList &r) {
                               RecebidoLidoLv b;
                               int qtDec = 0;
                               b.doc = recebidoLv(r, regime, &qtDec);
                               b.fornec = r.at(33).isNull() ? 0 : r.at(33).toLongLong();
                               b.dec = qtDec > 0 ? qtDec : recebido::DecimaisItemSemQtDec();
                               docs.push_back(std::move(b));
                           });
    QHash<ChaveTexto, std::vector<size_t>> porChave;
    for (size_t i = 0; i < docs.size(); ++i)
        if (docs[i].doc.comItens)
            porChave[chaveItemRecebidoLv(docs[i].doc.codigo, docs[i].fornec, docs[i].doc.modelo)].push_back(i);
    if (!porChave.isEmpty()) {
        QStringList colItens = QString::fromLatin1(ColunasItemRecebidoLv).split(QStringLiteral(", "));
        for (QString &c : colItens)
            c.prepend(QStringLiteral("i."));
        const QString sqlItens = QStringLiteral("select ") + colItens.join(QStringLiteral(", "))
                                 + QStringLiteral(" from (select distinct a.Codigo from MPDF a where a.Flag <> 3 and "
                                                  "a.DtEnt between ? and ? and a.Operacao = '02') d (Codigo) "
                                                  "join MPDFItem i on i.CodDF = d.Codigo where i.Flag <> 3");
        std::vector<std::vector<std::pair<QVariant, ItemLv>>> lidos(docs.size());
        leitura.percorreLinhas(sqlItens, {inicio, fim}, [&](const QVariantList &r) {
            if (r.at(19).isNull() || r.at(20).isNull())
                return;
            const auto alvo =
                porChave.constFind(chaveItemRecebidoLv(r.at(18).toString(), r.at(19).toLongLong(), r.at(20).toString()));
            if (alvo == porChave.constEnd())
                return;
            for (size_t i : *alvo)
                lidos[i].emplace_back(r.at(17), itemRecebidoLv(r, docs[i].dec));
        });
        struct Itens {
            std::vector<ItemLv> itens;
        };
        std::vector<Itens> refs(docs.size());
        fixo::PoeItensEmOrdemDeEntrada(lidos, refs);
        for (size_t i = 0; i < docs.size(); ++i)
            docs[i].doc.itens = std::move(refs[i].itens);
    }
    for (RecebidoLidoLv &b : docs)
        comDoc(std::move(b.doc));
}

DocumentosLivro LeDocumentosLivro(const QDate &inicio, const QDate &fim, const QString &operacaoEmitidos,
                                  bool entradas, db::Conexao *conexao)
{
    Q_UNUSED(conexao);
    DocumentosLivro r;
    df::InstalaCalculados();
    recebido::InstalaCalculados();
    contas::InstalaCalculados();

    // Issued documents with their printed-form series.
    PercorreEmitidosLivro(inicio, fim, operacaoEmitidos, [&r](const DocLv &d) {
        r.emitidos.push_back(d);
        return true;
    });
    if (!entradas)
        return r;

    // Received raw-material documents: the items are valued against their header.
    PercorreRecebidosLivro(inicio, fim, [&r](DocLv &&d) { r.recebidos.push_back(std::move(d)); });

    // Transport (by entry date), telecom and energy (by accounting date).
    const struct {
        TipoConta tipo;
        db::DataSet *ds;
        const char *sql;
    } fontes[] = {
        {TipoConta::Transp, FModuleSif->IBDSTransp,
         "select * from Transp where Flag <> 3 and DtEnt between :I and :F order by DtEnt, Codigo"},
        {TipoConta::Telec, FModuleSif->IBDSTelec,
         "select * from Telec where Flag <> 3 and DtCont between :I and :F order by DtCont, Codigo"},
        {TipoConta::Elet, FModuleSif->IBDSElet,
         "select * from Elet where Flag <> 3 and DtCont between :I and :F order by DtCont, Codigo"},
    };
    for (const auto &f : fontes) {
        abrePeriodoLv(f.ds, QLatin1String(f.sql), inicio, fim);
        for (f.ds->first(); !f.ds->eof(); f.ds->next()) {
            db::DataSet &ds = *f.ds;
            ContaLv c;
            c.tipo = f.tipo;
            c.codigo = tx(ds, "CODIGO");
            c.cnpj = tx(ds, "CNPJ_CPF");
            c.cgf = tx(ds, "CGF");
            c.nome = tx(ds, "FORNEC");
            c.uf = tx(ds, "UF");
            c.cfop = tx(ds, "CFOP");
            c.dtEmissao = ds.campo(QStringLiteral("DTEMISSAO")).asDate();
            c.valor = fx(ds, "VALOR");
            c.baseICMS = fx(ds, "BASEICMS");
            c.vrICMS = fx(ds, "VRICMS");
            c.vrOutros = fx(ds, "VrOutros");
            if (f.tipo == TipoConta::Transp) {
                c.modelo = tx(ds, "MODELO");
                c.serie = tx(ds, "SERIE");
                c.subSerie = tx(ds, "SUBSERIE");
                c.serieNum = tx(ds, "SERIENUM");
                c.dtLivro = ds.campo(QStringLiteral("DTENT")).asDate();
                c.vrDescont = fx(ds, "VrDescont");
            } else {
                c.dtLivro = ds.campo(QStringLiteral("DTCONT")).asDate();
            }
            r.contas.push_back(c);
        }
        f.ds->close();
    }
    return r;
}

} // namespace vx::livro
