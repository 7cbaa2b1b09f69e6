#pragma once
// Saves: all persistent game state in one encrypted file, "save.dat".
//
// A module keeps state across launches with a saved component. Declaring one is a single block:
//
//   // The record: a plain struct with its save name and its JSON members (null members are left out).
//   struct LevelSave final : Corvid::Saves::ISaveComponent {
//       static constexpr const char* SaveName = "LevelSave";
//       int LevelNumber = 1;
//       std::optional<std::string> LevelId;
//   };
//   CORVID_SAVE_FIELDS(LevelSave, LevelNumber, LevelId)
//
//   // The component: the saves module's dependencies first, then its own.
//   class LevelProvider final : public ILevelProvider, public Corvid::Saves::SaveableComponent<LevelSave> {
//   public:
//       LevelProvider(Corvid::Saves::SaveableDependencies& saves, ILevelConfigs& configs)
//           : SaveableComponent(saves), configs(configs) {}
//       LevelSave Serialize() override { LevelSave s; s.LevelNumber = number; return s; }  // a fresh record
//       void Deserialize(const LevelSave& save, Corvid::Saves::SaveTime) override { number = save.LevelNumber; }
//       void Next() { ++number; ScheduleSave(); }                             // saved at the end of the frame
//   };
//
//   // The installer: a single instance; its initialise step registers the component and its record.
//   Container().Bind<ILevelProvider, LevelProvider>().AsSingle();
//
// Enumerations are written by name with CORVID_SAVE_ENUM, date-times as SaveTime (UTC, milliseconds),
// and a member of a derived class through KnownTypes<Base>. At start-up the save is read (step
// StartProcessingSavesCommand), loaded into every component (WaitAndApplySaveCommand: Deserialize, or
// PrepareInitial when the record is missing or broken, then OnPostLoad) and saving is unblocked
// (TryUnblockSavesCommand). From then on each frame with a ScheduleSave() ends with one save.
//
// Rules: a record that fails to load is kept as it was read and written back unchanged until its
// component's state changes: progress changes only by play. Writes go to a fresh temporary beside
// save.dat, flushed, the old file linked as save.dat.bak, then renamed over it, off the main thread;
// only the newest waiting save is written. Without usable key material saving is off for the session
// and save.dat is left untouched.

#include "saves/disk_report.h"
#include "saves/records.h"
#include "saves/save_commands.h"
#include "saves/saveable_component.h"
#include "saves/saves_installer.h"
