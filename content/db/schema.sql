-- The shipped game database: every table the game reads, one `state` row per
-- player-state name, one `sync_info` row per key and the schema version.
-- Config rows come from rows/<table>.json. Raise the version when the schema
-- or the shipped rows change: installed games then rebuild their file from
-- this one, keeping the player's data.
-- The server token is not a sync_info row: it lives in the platform's secret store.

CREATE TABLE db_version (db_version_version INTEGER NOT NULL);
INSERT INTO db_version (db_version_version) VALUES (15);

CREATE TABLE sync_info (
  sync_info_key TEXT PRIMARY KEY NOT NULL,
  sync_info_value TEXT NOT NULL DEFAULT ''
);

INSERT INTO sync_info (sync_info_key, sync_info_value) VALUES ('lastStateUpdate', '');
INSERT INTO sync_info (sync_info_key, sync_info_value) VALUES ('lastConfigUpdate', '');
INSERT INTO sync_info (sync_info_key, sync_info_value) VALUES ('lastSharedStateUpdate', '');
INSERT INTO sync_info (sync_info_key, sync_info_value) VALUES ('lastSharedUpdate', '');
INSERT INTO sync_info (sync_info_key, sync_info_value) VALUES ('maxProgress', '0');
INSERT INTO sync_info (sync_info_key, sync_info_value) VALUES ('createdDate', '');
INSERT INTO sync_info (sync_info_key, sync_info_value) VALUES ('configVersion', '');
INSERT INTO sync_info (sync_info_key, sync_info_value) VALUES ('playerId', '');

-- state_sync: 0 Updated, 1 Outdated, 2 InProgress, 3 NoChange.
CREATE TABLE state (
  state_id TEXT PRIMARY KEY NOT NULL,
  state_data TEXT NOT NULL DEFAULT '',
  state_sync INTEGER NOT NULL DEFAULT 3
);
INSERT INTO state (state_id, state_data, state_sync) VALUES ('achievementState', '', 3);
INSERT INTO state (state_id, state_data, state_sync) VALUES ('currencyState', '', 3);
INSERT INTO state (state_id, state_data, state_sync) VALUES ('energyState', '', 3);
INSERT INTO state (state_id, state_data, state_sync) VALUES ('inventoryState', '', 3);
INSERT INTO state (state_id, state_data, state_sync) VALUES ('mapState', '', 3);
INSERT INTO state (state_id, state_data, state_sync) VALUES ('matchState', '', 3);
INSERT INTO state (state_id, state_data, state_sync) VALUES ('progressState', '', 3);
INSERT INTO state (state_id, state_data, state_sync) VALUES ('purchaseState', '', 3);
INSERT INTO state (state_id, state_data, state_sync) VALUES ('rateUsState', '', 3);
INSERT INTO state (state_id, state_data, state_sync) VALUES ('rewardState', '', 3);
INSERT INTO state (state_id, state_data, state_sync) VALUES ('settingsState', '', 3);
INSERT INTO state (state_id, state_data, state_sync) VALUES ('socialState', '', 3);
INSERT INTO state (state_id, state_data, state_sync) VALUES ('teamState', '', 3);

-- Config tables: one JSON record per row.
CREATE TABLE achievement_config (achievement_config_id TEXT NOT NULL, achievement_config_data TEXT NOT NULL DEFAULT '');
CREATE TABLE category_config (category_config_id TEXT NOT NULL, category_config_data TEXT NOT NULL DEFAULT '');
CREATE TABLE collectible_config (collectible_config_id TEXT NOT NULL, collectible_config_data TEXT NOT NULL DEFAULT '');
CREATE TABLE event_config (event_config_id TEXT NOT NULL, event_config_data TEXT NOT NULL DEFAULT '');
CREATE TABLE general_parameter_config (general_parameter_config_id TEXT NOT NULL, general_parameter_config_data TEXT NOT NULL DEFAULT '');
CREATE TABLE iap_config (iap_config_id TEXT NOT NULL, iap_config_data TEXT NOT NULL DEFAULT '');
CREATE TABLE item_config (item_config_id TEXT NOT NULL, item_config_data TEXT NOT NULL DEFAULT '');
CREATE TABLE item_group_config (item_group_config_id TEXT NOT NULL, item_group_config_data TEXT NOT NULL DEFAULT '');
CREATE TABLE layout_config (layout_config_id TEXT NOT NULL, layout_config_data TEXT NOT NULL DEFAULT '');
CREATE TABLE leaderboard_config (leaderboard_config_id TEXT NOT NULL, leaderboard_config_data TEXT NOT NULL DEFAULT '');
CREATE TABLE level_config (level_config_id TEXT NOT NULL, level_config_data TEXT NOT NULL DEFAULT '');
CREATE TABLE map_config (map_config_id TEXT NOT NULL, map_config_data TEXT NOT NULL DEFAULT '');
CREATE TABLE outfit_config (outfit_config_id TEXT NOT NULL, outfit_config_data TEXT NOT NULL DEFAULT '');
CREATE TABLE patron_config (patron_config_id TEXT NOT NULL, patron_config_data TEXT NOT NULL DEFAULT '');
CREATE TABLE powerup_config (powerup_config_id TEXT NOT NULL, powerup_config_data TEXT NOT NULL DEFAULT '');
CREATE TABLE rank_config (rank_config_id TEXT NOT NULL, rank_config_data TEXT NOT NULL DEFAULT '');
CREATE TABLE reward_config (reward_config_id TEXT NOT NULL, reward_config_data TEXT NOT NULL DEFAULT '');
CREATE TABLE reward_item_config (reward_item_config_id TEXT NOT NULL, reward_item_config_data TEXT NOT NULL DEFAULT '');
CREATE TABLE text_config (text_config_id TEXT NOT NULL, text_config_data TEXT NOT NULL DEFAULT '');
CREATE TABLE visual_style_config (visual_style_config_id TEXT NOT NULL, visual_style_config_data TEXT NOT NULL DEFAULT '');
CREATE TABLE watcher_beam_config (watcher_beam_config_id TEXT NOT NULL, watcher_beam_config_data TEXT NOT NULL DEFAULT '');
CREATE TABLE watcher_config (watcher_config_id TEXT NOT NULL, watcher_config_data TEXT NOT NULL DEFAULT '');
CREATE TABLE welk_config (welk_config_id TEXT NOT NULL, welk_config_data TEXT NOT NULL DEFAULT '');

-- Shared-state tables: rows written without a flag start as NoChange, out of uploads.
CREATE TABLE event_state (event_state_id TEXT NOT NULL, event_state_data TEXT NOT NULL DEFAULT '', event_state_sync INTEGER NOT NULL DEFAULT 3);
CREATE TABLE level_state (level_state_id TEXT NOT NULL, level_state_data TEXT NOT NULL DEFAULT '', level_state_sync INTEGER NOT NULL DEFAULT 3);
CREATE TABLE relationship_score_state (relationship_score_state_id TEXT NOT NULL, relationship_score_state_data TEXT NOT NULL DEFAULT '', relationship_score_state_sync INTEGER NOT NULL DEFAULT 3);
CREATE TABLE relationship_state (relationship_state_id TEXT NOT NULL, relationship_state_data TEXT NOT NULL DEFAULT '', relationship_state_sync INTEGER NOT NULL DEFAULT 3);
CREATE TABLE request_state (request_state_id TEXT NOT NULL, request_state_data TEXT NOT NULL DEFAULT '', request_state_sync INTEGER NOT NULL DEFAULT 3);

-- Rows are saved and replaced by id (a download may bring tens of thousands): every config
-- and shared-state table has its ids indexed, so each save finds its row at once.
CREATE INDEX achievement_config_id_index ON achievement_config (achievement_config_id);
CREATE INDEX category_config_id_index ON category_config (category_config_id);
CREATE INDEX collectible_config_id_index ON collectible_config (collectible_config_id);
CREATE INDEX event_config_id_index ON event_config (event_config_id);
CREATE INDEX general_parameter_config_id_index ON general_parameter_config (general_parameter_config_id);
CREATE INDEX iap_config_id_index ON iap_config (iap_config_id);
CREATE INDEX item_config_id_index ON item_config (item_config_id);
CREATE INDEX item_group_config_id_index ON item_group_config (item_group_config_id);
CREATE INDEX layout_config_id_index ON layout_config (layout_config_id);
CREATE INDEX leaderboard_config_id_index ON leaderboard_config (leaderboard_config_id);
CREATE INDEX level_config_id_index ON level_config (level_config_id);
CREATE INDEX map_config_id_index ON map_config (map_config_id);
CREATE INDEX outfit_config_id_index ON outfit_config (outfit_config_id);
CREATE INDEX patron_config_id_index ON patron_config (patron_config_id);
CREATE INDEX powerup_config_id_index ON powerup_config (powerup_config_id);
CREATE INDEX rank_config_id_index ON rank_config (rank_config_id);
CREATE INDEX reward_config_id_index ON reward_config (reward_config_id);
CREATE INDEX reward_item_config_id_index ON reward_item_config (reward_item_config_id);
CREATE INDEX text_config_id_index ON text_config (text_config_id);
CREATE INDEX visual_style_config_id_index ON visual_style_config (visual_style_config_id);
CREATE INDEX watcher_beam_config_id_index ON watcher_beam_config (watcher_beam_config_id);
CREATE INDEX watcher_config_id_index ON watcher_config (watcher_config_id);
CREATE INDEX welk_config_id_index ON welk_config (welk_config_id);
CREATE INDEX event_state_id_index ON event_state (event_state_id);
CREATE INDEX level_state_id_index ON level_state (level_state_id);
CREATE INDEX relationship_score_state_id_index ON relationship_score_state (relationship_score_state_id);
CREATE INDEX relationship_state_id_index ON relationship_state (relationship_state_id);
CREATE INDEX request_state_id_index ON request_state (request_state_id);
