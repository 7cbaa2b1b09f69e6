#pragma once
// Configs: everything tunable reaches the game as named config texts (almost all JSON).
//
// Sources. The built-in texts under resources/Configs/ (one file per key, "<key>.json") and,
// optionally, the remote-config service (`--remote-config URL|FILE`, a parameter document
// {"parameters": {"<key>": "<value text>"}}). The remote fetcher gets the built-in values as its
// defaults, so it always has something to serve.
//
// Start-up. InitConfigsFetchingCommand loads "cache.dat", reads the built-in values and starts the
// remote fetch; ApplyFetchedConfigsCommand waits for it at most 5 s, fills every config record and
// then rewrites the cache file in the background.
//
// Records. A module declares a plain struct with a one-line-per-property table and the program
// lists the struct once in its AutoConfigurables; consumers receive the filled instance by injection:
//
//   struct ScoreConfig { std::map<HitResult, int> ScorePerHit; };
//   CORVID_CONFIG_JSON(ScoreConfig, ScorePerHit)
//
//   struct SplotterConfig {
//       ScoreConfig ScoreConfig;
//       FeatureConfig FeatureConfig;
//       static void DescribeConfig(Corvid::Configs::ConfigPropertyTable<SplotterConfig>& t) {
//           t.Json("ScoreConfig",   &SplotterConfig::ScoreConfig,   {.key = "score"});
//           t.Json("FeatureConfig", &SplotterConfig::FeatureConfig, {.key = "features", .priority = 5,
//                                                                    .postProcessor = PostProcessor<CheckFeatures>()});
//       }
//   };
//
//   Corvid::Configs::AutoConfigurables().Add<SplotterConfig>().Add<LevelBasedConfigs, ILevelConfigs>();
//
// A member declared as a base class reads the concrete class its "$type" names from a closed table
// (KnownTypes, configs/config_json.h). A property that fails to fill keeps its default and the error
// is logged; the other properties still fill. Text values may carry a "_meta" block (replacement type, priority, A/B-test labels)
// that the cache reads and the record never sees.
//
// Rules: the built-in texts are read from the tree at run time. The cache keeps only values a remote
// source delivered, and only once they applied (a fresh value that fails is forgotten, a kept one that
// fails is dropped); kept values stay in force on later launches without a remote source. A fetch
// later than the 5 s limit never touches this run's records; what would apply is saved for the next.
// "level_" keys are kept piece by piece.

#include "configs/config_binding.h"
#include "configs/config_bounds.h"
#include "configs/config_commands.h"
#include "configs/config_fetcher.h"
#include "configs/config_json.h"
#include "configs/configs_module_installer.h"
#include "configs/providers.h"
