#pragma once
// A stand-in for the NF-e transmitter program on a thread of its own and in real time: it
// takes each request from the input folder and, after a pause (fixed, or drawn between two
// bounds), writes its whole answer naming the document it processed (every second answer in
// two pieces, a short pause between them); a rejection may name no document, as the real
// one's do.  Which documents it authorises is a fixed mixture (Autoriza), so that stations
// next to each other often get opposite answers.  Every answer given is kept with its bytes,
// for checking each station's record against the answer for its own document.
//
// Like the transmitter it stands for, it hands over one answer per request: with the answer
// of an earlier request still in the output folder (nobody has read it yet: a request given
// up and answered late, the next one answered at once) it waits for the folder to be taken
// before writing the next, never writing over it; the answers that had to wait are counted.

#include "fiscal_issued/nfe_troca.h"

#include <QByteArray>
#include <QFile>
#include <QString>
#include <QStringList>
#include <QThread>

#include <atomic>
#include <functional>
#include <mutex>
#include <random>
#include <thread>
#include <vector>

namespace vx::teste {

class TransmissorEmThread {
public:
    // Whether the transmitter accepts a request about this document.
    static bool Autoriza(qulonglong numero) { return (numero * 7) % 3 != 0; }

    // The status an answer gives: issue 15/14, cancellation 115/114, inutilisation 215/214.
    static int StatusDe(int operacao, bool aceito)
    {
        switch (operacao) {
        case 2: return aceito ? 115 : 114;
        case 3: return aceito ? 215 : 214;
        default: return aceito ? 15 : 14;
        }
    }

    struct Resposta {
        int operacao = 0;   // as in the request (1 issue, 2 cancellation, 3 inutilisation)
        QString numero;     // the document (the first number of an inutilisation)
        bool aceito = false;
        QByteArray bytes;   // the answer as written
    };

    TransmissorEmThread(const QString &in, const QString &out, int atrasoMs)
        : TransmissorEmThread(in, out, atrasoMs, atrasoMs, 0, false)
    {
    }
    // Each answer after a pause drawn between atrasoMin and atrasoMax ms; with
    // recusaSemNumero, a rejection names no document.
    TransmissorEmThread(const QString &in, const QString &out, int atrasoMin, int atrasoMax, unsigned semente,
                        bool recusaSemNumero)
        : req_(in + QStringLiteral("/NFE_SOLIC.TXT")), resp_(out + QStringLiteral("/NFE_RESP.TXT")), atrasoMin_(atrasoMin),
          atrasoMax_(atrasoMax), sorte_(semente), recusaSemNumero_(recusaSemNumero)
    {
        thread_ = std::thread([this] { roda(); });
    }
    ~TransmissorEmThread()
    {
        parar_ = true;
        thread_.join();
    }
    TransmissorEmThread(const TransmissorEmThread &) = delete;
    TransmissorEmThread &operator=(const TransmissorEmThread &) = delete;

    // When set, asked for each request taken (before the thread answers it): the pause before
    // its answer in ms (its own drawn pause when below 0), *aceito may be changed, and
    // *responde set false to take the request and never answer it.  Set before the first
    // request comes.
    std::function<int(const nfe::PedidoNFe &p, bool *aceito, bool *responde)> retem;

    std::atomic<int> respondidas{0};
    std::atomic<int> retidas{0};   // answers that waited for an earlier one to be read

    // Nothing held: no request taken and not yet answered (or declined), none waiting in the
    // input folder.
    bool ocioso() const { return !comPedido_ && !QFile::exists(req_); }

    // Every answer given so far, in order.
    std::vector<Resposta> respostas() const
    {
        std::lock_guard<std::mutex> l(mutex_);
        return respostas_;
    }

private:
    void roda()
    {
        int n = 0;
        while (!parar_) {
            QFile f(req_);
            if (!f.exists() || !f.open(QIODevice::ReadOnly)) {
                QThread::usleep(500);
                continue;
            }
            const QByteArray pedido = f.readAll();
            f.close();
            comPedido_ = true;
            QFile::remove(req_);
            const nfe::PedidoNFe p = nfe::LePedido(nfe::LinhasResposta(pedido));
            const QString numero = p.numero.isEmpty() ? p.inicial : p.numero;
            bool aceito = Autoriza(numero.toULongLong());
            bool responde = true;
            const int retido = retem ? retem(p, &aceito, &responde) : -1;
            if (!responde) {
                comPedido_ = false;
                continue;
            }
            QStringList l{QStringLiteral("00020001"), aceito ? QStringLiteral("01000") : QStringLiteral("01001")};
            if (!aceito)
                l << QStringLiteral("0101rejeitada");
            if (aceito || !recusaSemNumero_)
                l << QStringLiteral("9980") + numero << QStringLiteral("99900");
            l << QStringLiteral("0620") + QString::number(StatusDe(p.operacao, aceito));
            const QByteArray resposta = nfe::BytesSolicitacao(l);
            const int atraso =
                atrasoMax_ > atrasoMin_ ? std::uniform_int_distribution<int>(atrasoMin_, atrasoMax_)(sorte_) : atrasoMin_;
            QThread::msleep(static_cast<unsigned long>(retido >= 0 ? retido : atraso));
            {
                std::lock_guard<std::mutex> g(mutex_);
                respostas_.push_back({p.operacao, numero, aceito, resposta});
            }
            if (QFile::exists(resp_)) {
                ++retidas;
                while (QFile::exists(resp_) && !parar_)
                    QThread::msleep(5);
            }
            // An answer that could not be written whole (a full disk) is written again until
            // it is: a station never takes a part of one, and would wait for it for ever.
            const bool emDuasPartes = ++n % 2 == 0;
            while (!escreve(resposta, emDuasPartes) && !parar_)
                QThread::msleep(1000);
            ++respondidas;
            comPedido_ = false;
        }
    }

    bool escreve(const QByteArray &resposta, bool emDuasPartes)
    {
        QFile r(resp_);
        if (!r.open(QIODevice::WriteOnly))
            return false;
        bool ok;
        if (emDuasPartes) {
            const QByteArray primeira = resposta.left(resposta.size() / 2);
            ok = r.write(primeira) == primeira.size() && r.flush();
            QThread::msleep(3);
            const QByteArray segunda = resposta.mid(resposta.size() / 2);
            ok = ok && r.write(segunda) == segunda.size();
        } else {
            ok = r.write(resposta) == resposta.size();
        }
        ok = r.flush() && ok;
        r.close();
        return ok && r.error() == QFileDevice::NoError;
    }

    QString req_, resp_;
    int atrasoMin_, atrasoMax_;
    std::mt19937 sorte_;
    bool recusaSemNumero_;
    std::atomic<bool> parar_{false};
    std::atomic<bool> comPedido_{false};
    mutable std::mutex mutex_;
    std::vector<Resposta> respostas_;
    std::thread thread_;
};

} // namespace vx::teste
