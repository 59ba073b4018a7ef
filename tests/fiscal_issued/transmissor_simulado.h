#pragma once
// A stand-in for the NF-e transmitter program: it watches the request folder and answers
// from a script.  It acts whenever the exchange looks for a response or pauses, so the tests
// run without sleeping and without threads, and every timing is exact: its clock moves only
// by the pauses the exchange asks for.

#include "fiscal_issued/nfe_troca.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QList>
#include <QPair>
#include <QString>

#include <functional>

namespace vx::teste {

class TransmissorSimulado {
public:
    struct Resposta {
        QByteArray texto;      // the response file's bytes (CR LF lines)
        int apos = 0;          // full waiting intervals after taking the request before answering
        bool aos_pedacos = false;   // written in two halves, the second at the next tick
        bool responde = true;  // false: takes the request and never answers
        // Written in pieces instead: each piece (appended) once its time has passed since the
        // request was taken; a piece's time counts only the pauses the exchange made.
        QList<QPair<int, QByteArray>> pedacos = {};
        // Instead of texto: a file of this many bytes (sparse: it costs no memory or disk).
        qint64 tamanho = 0;
    };

    TransmissorSimulado(const QString &in, const QString &out) : in_(in), out_(out) {}

    // Hooks the stand-in into an exchange: every look and every pause is one tick.
    void liga(nfe::TQUELTANFe &t)
    {
        t.antesDeOlhar = [this] { tick(false); };
        t.espera = [this, &t](int ms) {
            esperas.append(ms);
            relogioMs_ += ms;
            tick(ms == t.intervaloMs);
        };
    }

    void roteiro(const Resposta &r) { roteiro_.append(r); }
    // When set, the answer to each request taken is made from the request itself instead of
    // the next of the script.
    std::function<Resposta(const QByteArray &pedido)> respostaPara;
    static QByteArray linhas(const QStringList &l) { return nfe::BytesSolicitacao(l); }

    QList<QByteArray> recebidas;   // requests taken, in order
    QList<int> esperas;            // every pause asked for (ms)

    void tick(bool passouIntervalo)
    {
        const QString req = in_ + QStringLiteral("/NFE_SOLIC.TXT");
        if (QFile::exists(req) && (!roteiro_.isEmpty() || respostaPara)) {
            QFile f(req);
            f.open(QIODevice::ReadOnly);
            recebidas.append(f.readAll());
            f.close();
            QFile::remove(req);
            atual_ = respostaPara ? respostaPara(recebidas.last()) : roteiro_.takeFirst();
            faltam_ = atual_.apos;
            ativo_ = atual_.responde;
            meio_ = false;
            passouIntervalo = false;
            inicioMs_ = relogioMs_;
            pedacosEscritos_ = 0;
        }
        if (!atual_.pedacos.isEmpty()) {
            while (pedacosEscritos_ < atual_.pedacos.size() &&
                   relogioMs_ - inicioMs_ >= atual_.pedacos[pedacosEscritos_].first) {
                escreve(atual_.pedacos[pedacosEscritos_].second, pedacosEscritos_ > 0);
                ++pedacosEscritos_;
            }
            return;
        }
        if (meio_) {
            escreve(atual_.texto.mid(atual_.texto.size() / 2), true);
            meio_ = false;
            return;
        }
        if (!ativo_)
            return;
        if (passouIntervalo && faltam_ > 0)
            --faltam_;
        if (faltam_ > 0)
            return;
        ativo_ = false;
        if (atual_.tamanho > 0) {
            QFile f(out_ + QStringLiteral("/NFE_RESP.TXT"));
            f.open(QIODevice::WriteOnly);
            f.resize(atual_.tamanho);
            f.close();
        } else if (atual_.aos_pedacos) {
            escreve(atual_.texto.left(atual_.texto.size() / 2), false);
            meio_ = true;
        } else {
            escreve(atual_.texto, false);
        }
    }

private:
    void escreve(const QByteArray &b, bool acrescenta)
    {
        QFile f(out_ + QStringLiteral("/NFE_RESP.TXT"));
        f.open(acrescenta ? QIODevice::Append : QIODevice::WriteOnly);
        f.write(b);
        f.close();
    }

    QString in_, out_;
    QList<Resposta> roteiro_;
    Resposta atual_;
    int faltam_ = 0;
    qint64 relogioMs_ = 0, inicioMs_ = 0;
    int pedacosEscritos_ = 0;
    bool ativo_ = false;
    bool meio_ = false;
};

} // namespace vx::teste
