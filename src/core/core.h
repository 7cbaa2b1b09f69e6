#pragma once
// The application core: modules and their installers, start-up, commands bound to signals.
//
//   class MyModuleInstaller final : public ModuleInstaller {
//       std::string Name() const override { return "Game.Mine"; }
//       void InstallBindings() override {
//           Container().Bind<IThing, Thing>().AsSingle();
//           Container().BindSignalToCommand<Something>().To<DoThisCommand>().To<ThenThatCommand>();
//       }
//   };
//
// Rules: installers are binding tables, one binding a line; a decision that needs code is a class, not
// a lambda in the installer. A row of BindSignalToCommand runs as one sequence in table order; a
// command that completes synchronously lets the next start in the same call; a cancelled or throwing
// command stops its row with one log line. app/modules.cpp is the only list of modules.

#include "core/commands/app_container.h"
#include "core/commands/command.h"
#include "core/commands/signal_wrapper.h"
#include "core/modules/app_context.h"
#include "core/modules/core_components.h"
#include "core/modules/core_installer.h"
#include "core/modules/module_installer.h"
#include "core/modules/module_searcher.h"
#include "core/modules/start_modules_command.h"
#include "core/modules/utils_installer.h"
