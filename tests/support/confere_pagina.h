#pragma once
// Checks a prepared report on its page model, as a reader of the printed page would:
//   - every text fits its box (each line's width, and its lines' height);
//   - every text lies on the printable part of the paper (inside the margins);
//   - no two texts print over each other.
// Texts are measured as the engine measures them (reporting/fontes.h).  A text's ink is
// where its lines print inside the box, by its alignment; two texts overlap when their
// inks share more than a sliver (half a unit either way).

#include "reporting/fontes.h"
#include "reporting/pagina.h"
#include "reporting/relatorio.h"

#include <QHash>
#include <QStringList>

#include <memory>

namespace vx::teste {

class ConferePagina
{
public:
    // Margins of the report, in units.
    explicit ConferePagina(const rel::Relatorio &r)
    {
        const rel::Margens m = r.margens();
        esquerda_ = rel::MmParaUnidades(m.esquerda);
        direita_ = rel::MmParaUnidades(m.direita);
        superior_ = rel::MmParaUnidades(m.superior);
        inferior_ = rel::MmParaUnidades(m.inferior);
    }

    // Margins given in units (a page drawn by other means, turned into a page model).
    ConferePagina(double esquerda, double superior, double direita, double inferior)
        : esquerda_(esquerda), direita_(direita), superior_(superior), inferior_(inferior)
    {
    }

    // The problems of a document, one line each ("página 1: QRLblNome ...").
    QStringList problemas(const rel::Documento &d)
    {
        QStringList r;
        for (int p = 0; p < d.paginas.size(); ++p)
            r << problemas(d.paginas[p], p + 1);
        return r;
    }

    QStringList problemas(const rel::Pagina &pg, int numero)
    {
        QStringList r;
        const QString pagina = QStringLiteral("página %1: ").arg(numero);
        const QRectF util(esquerda_, superior_, pg.tamanho.width() - esquerda_ - direita_,
                          pg.tamanho.height() - superior_ - inferior_);
        struct Tinta {
            QRectF ret;
            QString origem;
            QString texto;
        };
        QList<Tinta> tintas;
        for (const rel::ItemPagina &i : pg.itens) {
            if (i.tipo != rel::TipoItem::Texto || i.texto.trimmed().isEmpty())
                continue;
            const rel::MedidaFonte &m = medida(i.fonte);
            const QStringList linhas = i.texto.split(QLatin1Char('\n'));
            double largura = 0;
            for (const QString &l : linhas)
                largura = std::max(largura, m.largura(l));
            const double altura = linhas.size() * m.entrelinha() - (m.entrelinha() - m.altura());
            const QString quem = pagina + i.origem + QStringLiteral(" \"") + i.texto.left(40) + QStringLiteral("\"");
            if (largura > i.ret.width() + Folga)
                r << quem + QStringLiteral(" passa da largura da caixa (%1 > %2)").arg(largura, 0, 'f', 1).arg(i.ret.width(), 0, 'f', 1);
            if (altura > i.ret.height() + Folga)
                r << quem + QStringLiteral(" passa da altura da caixa (%1 > %2)").arg(altura, 0, 'f', 1).arg(i.ret.height(), 0, 'f', 1);
            QRectF tinta(i.ret.left(), i.ret.top(), largura, altura);
            if (i.alinhamento & Qt::AlignRight)
                tinta.moveRight(i.ret.right());
            else if (i.alinhamento & Qt::AlignHCenter)
                tinta.moveLeft(i.ret.center().x() - largura / 2);
            if (tinta.left() < util.left() - Folga || tinta.right() > util.right() + Folga
                || tinta.top() < util.top() - Folga || tinta.bottom() > util.bottom() + Folga)
                r << quem + QStringLiteral(" sai da área de impressão");
            tintas.append({tinta, i.origem, i.texto.left(40)});
        }
        for (int a = 0; a < tintas.size(); ++a)
            for (int b = a + 1; b < tintas.size(); ++b) {
                const QRectF x = tintas[a].ret.intersected(tintas[b].ret);
                if (x.width() > Folga && x.height() > Folga)
                    r << pagina + tintas[a].origem + QStringLiteral(" \"") + tintas[a].texto + QStringLiteral("\" sobre ")
                             + tintas[b].origem + QStringLiteral(" \"") + tintas[b].texto + QStringLiteral("\"");
            }
        return r;
    }

private:
    static constexpr double Folga = 0.5;

    const rel::MedidaFonte &medida(const QFont &f)
    {
        auto it = medidas_.find(f.key());
        if (it == medidas_.end())
            it = medidas_.insert(f.key(), std::make_shared<rel::MedidaFonte>(f));
        return *it.value();
    }

    double esquerda_ = 0, direita_ = 0, superior_ = 0, inferior_ = 0;
    QHash<QString, std::shared_ptr<rel::MedidaFonte>> medidas_;
};

} // namespace vx::teste
