#pragma once
// The forms of the login, users, release users, company and about box, for the program
// entry:
//
//     vx::CriaFormulariosAcesso(principal);   // FImagem, FSenhaAcesso, FUsuario, FEmpresa, FSobre
//     vx::RegistraFormulariosAcesso();        // the menus find them by class name
//     FSenhaAcesso->EncerraPrograma = [...] { ... };
//     FEmpresa->DefineTitulo = [...](const QString &t) { ... };
//
// The instances live for the whole run (children of the main form, destroyed with it or by
// destroiFormulariosAcesso); TFUsuarioLib is made for each showing by its menu item.

class QWidget;

namespace vx {

// Makes the process-wide instances (nothing happens for those that exist).  The data
// modules must exist before any of them is shown.
void CriaFormulariosAcesso(QWidget *principal = nullptr);
// The two the login shows (FImagem, FSenhaAcesso); the program makes the others once the
// login has been accepted.
void CriaFormulariosLogin(QWidget *principal = nullptr);
// Destroys them and clears the instance pointers.
void DestroiFormulariosAcesso();

// "TFUsuarioLib" as a form made for one showing; "TFUsuario", "TFEmpresa" and "TFSobre" as
// the run's instances (the items stay disabled until the instances exist).
void RegistraFormulariosAcesso();

} // namespace vx
