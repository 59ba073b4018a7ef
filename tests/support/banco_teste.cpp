/*
 * Gives tests databases they may change, each a file copy of one template, which is quicker than
 * building the schema every time. The template is found or built on demand and has forced writes
 * turned off before it is put in place, so copies inherit the setting. Tests get a copy either as
 * a bare path in a folder tied to the running test, or through an object that owns both the folder
 * and a connection opened on first use.
 */
#include "support/banco_teste.h"

#include "core/db/erro_banco.h"
#include "core/schema/banco_novo.h"

#include <firebird/Interface.h>

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QUuid>
#include <gtest/gtest.h>

#include <stdexcept>

namespace vx::teste {

QString PastaFontes()
{
    return QStringLiteral(VX_SOURCE_DIR);
}

QString PastaProgramas()
{
    return QStringLiteral(VX_BIN_DIR);
}


namespace {

const QString senha = QStringLiteral("masterkey");

// Fails with std::runtime_error when the target already exists, since QFile::copy does not
// overwrite.
void copia(const QString &origem, const QString &destino)
{
    if (!QFile::copy(origem, destino))
        throw std::runtime_error(("não foi possível copiar o banco modelo para " + destino).toStdString());
    // The copy keeps the template's permissions; the test must be able to write it.
    QFile::setPermissions(destino, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::WriteGroup);
}

} // namespace

// Returns the path of a template ready to copy. A path from the environment is returned without
// looking at its age or existence; otherwise a template at least as new as the test program is
// reused, and a missing or older one is built again.
QString BancoModelo()
{
    // A template made elsewhere (the upgraded database the whole-program tests run on again).
    const QString dado = qEnvironmentVariable("VX_BANCO_MODELO");
    if (!dado.isEmpty())
        return dado;
    const QString modelo = QStringLiteral(VX_TEST_DATA_DIR "/modelo.fdb");
    const QFileInfo info(modelo);
    const QFileInfo programa(QCoreApplication::applicationFilePath());
    const bool velho = info.exists() && programa.exists() && info.lastModified() < programa.lastModified();
    if (info.exists() && !velho)
        return modelo;

    // Made beside its final place under a name of its own and then moved in, so that test
    // programs running side by side never copy a half-made template.
    QDir().mkpath(info.absolutePath());
    const QString novo = info.absolutePath() + QStringLiteral("/modelo-%1.fdb").arg(QUuid::createUuid().toString(QUuid::Id128));
    vx::schema::CriaBancoNovo(novo, senha);
    DesligaEscritaForcada(novo);
    if (velho)
        QFile::remove(modelo);
    if (!QFile::rename(novo, modelo))
        QFile::remove(novo);  // another program put its template there first
    return modelo;
}

// Attaches once with the setting in the parameter block and detaches; the database file keeps it
// from then on. The Firebird interfaces are used directly and must be released by hand on both the
// normal and the failing path.
void DesligaEscritaForcada(const QString &caminho)
{
    // The setting is changed by an attach that asks for it (the owner's or SYSDBA's).
    vx::db::PreparaPastaTravas();
    Firebird::IMaster *mestre = Firebird::fb_get_master_interface();
    Firebird::ThrowStatusWrapper st(mestre->getStatus());
    Firebird::IXpbBuilder *dpb = nullptr;
    Firebird::IProvider *prov = nullptr;
    Firebird::IAttachment *anexo = nullptr;
    try {
        dpb = mestre->getUtilInterface()->getXpbBuilder(&st, Firebird::IXpbBuilder::DPB, nullptr, 0);
        dpb->insertString(&st, isc_dpb_user_name, "SYSDBA");
        dpb->insertString(&st, isc_dpb_password, senha.toUtf8().constData());
        // Tells Firebird that the path is UTF-8, which is how it is passed below, so accented
        // folder names work.
        dpb->insertTag(&st, isc_dpb_utf8_filename);
        // Limits the attach to the embedded engine, which opens the file within this process and
        // needs no server.
        dpb->insertString(&st, isc_dpb_config, "Providers=Engine12");
        dpb->insertInt(&st, isc_dpb_force_write, 0);
        prov = mestre->getDispatcher();
        anexo = prov->attachDatabase(&st, caminho.toUtf8().constData(), dpb->getBufferLength(&st), dpb->getBuffer(&st));
        anexo->detach(&st);
        // A successful detach also releases the attachment, so the pointer is cleared to keep the
        // handler below from releasing it again.
        anexo = nullptr;
    } catch (const Firebird::FbException &e) {
        char texto[1024];
        mestre->getUtilInterface()->formatStatus(texto, sizeof texto, e.getStatus());
        // Still set only when the attach worked but the detach failed.
        if (anexo)
            anexo->release();
        if (prov)
            prov->release();
        if (dpb)
            dpb->dispose();
        st.dispose();
        throw vx::db::ErroBanco(QStringLiteral("Não foi possível desligar a escrita forçada de %1: %2")
                                    .arg(caminho, QString::fromUtf8(texto)));
    }
    prov->release();
    dpb->dispose();
    st.dispose();
}

// The folder and the name of the last one live in statics, so they last across calls. A test may
// ask for several copies, which sit side by side under random names. A path must not be kept for a
// later test, because that test's first call removes the folder.
QString CopiaBancoModelo()
{
    static QTemporaryDir raiz;
    static QString pastaAtual;
    // Null when no test is running, for instance in a global set-up; such calls share one folder.
    const ::testing::TestInfo *teste = ::testing::UnitTest::GetInstance()->current_test_info();
    const QString nomeTeste = teste ? QString::fromUtf8(teste->test_suite_name()) + QLatin1Char('.') + QString::fromUtf8(teste->name())
                                    : QStringLiteral("fora-de-teste");
    // Parameterised tests have slashes in their names, which would make nested folders: A/B.C/0
    // becomes A_B.C_0.
    const QString pasta = raiz.filePath(QString(nomeTeste).replace(QLatin1Char('/'), QLatin1Char('_')));
    if (pasta != pastaAtual) {
        if (!pastaAtual.isEmpty())
            QDir(pastaAtual).removeRecursively();
        QDir().mkpath(pasta);
        pastaAtual = pasta;
    }
    const QString destino = pasta + QStringLiteral("/banco-%1.fdb").arg(QUuid::createUuid().toString(QUuid::Id128));
    copia(BancoModelo(), destino);
    return destino;
}

// Copies the template at once, so a failure throws here and not at the first query.
BancoTeste::BancoTeste()
{
    if (!m_pasta.isValid())
        throw std::runtime_error("pasta temporária indisponível");
    m_caminho = m_pasta.filePath(QStringLiteral("banco.fdb"));
    copia(BancoModelo(), m_caminho);
}

// The connection goes first, because the temporary folder is removed afterwards with the members
// and the database must be closed by then.
BancoTeste::~BancoTeste()
{
    m_conexao.reset();
}

// Connects on the first call and returns the same connection afterwards. The reference is valid
// only as long as this object lives.
vx::db::Conexao &BancoTeste::conexao()
{
    if (!m_conexao) {
        m_conexao = std::make_unique<vx::db::Conexao>();
        m_conexao->conecta(m_caminho, QStringLiteral("SYSDBA"), senha);
    }
    return *m_conexao;
}

} // namespace vx::teste
