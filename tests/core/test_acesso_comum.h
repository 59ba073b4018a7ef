#pragma once
// What the tests of the login, users and release users share: the data modules on a fresh
// database with the station's and the server's clocks in step, users written as another
// station would, and typing like a user.

#include "core/acesso/acesso.h"
#include "core/db/campo.h"
#include "core/db/dataset.h"
#include "support/dialogos_teste.h"
#include "test_modulos_comum.h"

#include <QApplication>
#include <QLineEdit>
#include <QTest>

namespace vx::teste {

class AcessoBanco : public ModulosBanco
{
protected:
    void SetUp() override
    {
        ModulosBanco::SetUp();
        InstalaDataHoraServidor([] { return agoraFixo(); });
        Administrador = false;
    }
    void TearDown() override
    {
        Administrador = false;
        ModulosBanco::TearDown();
    }

    // A users row as the program writes it.
    void registraUsuario(int codigo, const QString &nome, const QString &senha, bool total)
    {
        registraLinha(codigo, nome, senha, total ? MarcaAcessoTotal(codigo) : MarcaAcessoComum(codigo));
    }
    void registraLinha(int codigo, const QString &nome, const QString &senha, const QString &acesso)
    {
        outra().executa(QStringLiteral("insert into SENHA (CODIGO, USUARIO, SENHA, ACESSO) values (?, ?, ?, ?)"),
                        {codigo, CifraNomeUsuario(nome), CifraSenhaUsuario(senha), acesso});
    }

    // Plain item names of a user's ACESSO rows, sorted (the test knows which names to try).
    QStringList direitos(const QString &nome)
    {
        QStringList r;
        for (const QVariantList &l : outra().linhas(QStringLiteral("select MENU from ACESSO where USUARIO = ?"),
                                                   {CifraNomeUsuario(nome)}))
            r << Cripto(QStringLiteral("D"), l.value(0).toString(), ChaveUsuario);
        r.sort();
        return r;
    }
    int contaUsuarios(const QString &nome)
    {
        return outra().valor(QStringLiteral("select count(*) from SENHA where USUARIO = ?"), {CifraNomeUsuario(nome)}).toInt();
    }
};

// Types into a field as a user: the field takes the focus (an exit of the field that had
// it) and gets the keys.
inline void Digita(QLineEdit *campo, const QString &texto)
{
    if (!campo->hasFocus())
        campo->setFocus(Qt::TabFocusReason);
    campo->selectAll();
    if (texto.isEmpty())
        QTest::keyClick(campo, Qt::Key_Backspace);
    else
        QTest::keyClicks(campo, texto);
}

// Enter in the focused field: the form moves to the next control.
inline void TeclaEnter()
{
    QWidget *foco = QApplication::focusWidget();
    if (foco)
        QTest::keyClick(foco, Qt::Key_Return);
}

} // namespace vx::teste
