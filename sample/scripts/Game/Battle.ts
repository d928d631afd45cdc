// A short battle where a march arrives: the hero swings at the enemy, a blow sounds, a damage
// number rises from the enemy, the enemy recoils, and the timeline's closing signal ends it.
import { Engine, Quorvalin, CustomTimelineEvent, BattleUnitComponent } from 'host';
import { place, polygon } from './Shapes';

const U = Quorvalin.Framework.TimelineUtils;
let running: Engine.SceneObject | null = null;

function text(loader: Quorvalin.Framework.AssetComponent, key: string): string {
  const asset = loader.LoadAssetSync(key) as Engine.TextAsset | null;
  if (!asset) throw new Error(`battle: no asset ${key}`);
  return asset.Text;
}

/// A damage number: a small marker that rises from `pos` above the object hit and fades away.
function showDamage(go: Engine.SceneObject | null, pos: Engine.Vector3, type: number, value: number): void {
  if (!go) return;
  console.log(`battle: ${go.Name} takes ${Math.round(value * 100)} damage (kind ${type})`);
  const mark = new Engine.Material(Engine.Shader.Find('Unlit/Color'));
  const red = new Engine.Color(1, 0.25, 0.2, 1);
  const at = go.GetTransform().Position;
  const spark = place('damage', polygon(3, 0.25, red, red), mark, at.x + pos.x, at.y + pos.y);
  let age = 0;
  spark.GetTransform().CallRepeating(() => {
    age += Engine.Time.DeltaTime;
    spark.GetTransform().Position = new Engine.Vector3(at.x + pos.x, at.y + pos.y + age, 0);
    if (age > 0.6) spark.Destroy();
  }, 0, 0);
}

/// Plays the battle at `at` (world position) and calls `done` when its signal ends it. A battle
/// already running is left to finish; this one is then not started.
export function startBattle(at: Engine.Vector3, done?: () => void): boolean {
  if (running) return false;
  const root = new Engine.SceneObject('Battle');
  running = root;
  root.GetTransform().Position = at;
  const loader = root.AddComponent(Quorvalin.Framework.AssetComponent) as Quorvalin.Framework.AssetComponent;
  const clips = ['swing.anim', 'recoil.anim'].map((k) => Engine.AnimationClip.FromJson(text(loader, k), k));
  const controller = Engine.AnimatorController.FromJson(text(loader, 'hero.controller'), clips, 'hero.controller');
  const timeline = Engine.TimelineAsset.FromJson(text(loader, 'battle.timeline'), clips, 'battle.timeline');

  const material = new Engine.Material(Engine.Shader.Find('Unlit/Color'));
  const blue = new Engine.Color(0.3, 0.6, 1, 1);
  const gold = new Engine.Color(1, 0.8, 0.3, 1);
  const hero = place('hero', polygon(3, 0.5, gold, blue), material, -1.4, 0, root);
  const animator = hero.AddComponent(Engine.Animator) as Engine.Animator;
  animator.Controller = controller;
  const unit = hero.AddComponent(BattleUnitComponent) as BattleUnitComponent;
  unit.OnAniEnter = (name) => console.log(`battle: hero ${name} begins`);
  unit.OnAniExit = (name) => console.log(`battle: hero ${name} ends`);
  const purple = new Engine.Color(0.7, 0.3, 0.9, 1);
  const enemy = place('enemy', polygon(5, 0.5, purple, new Engine.Color(0.3, 0.1, 0.4, 1)), material, 1.4, 0, root);
  const ender = new Engine.SceneObject('battle end');
  ender.GetTransform().SetParent(root.GetTransform(), false);
  ender.AddComponent(CustomTimelineEvent);

  const audio = Quorvalin.Game.Shared.AudioMgr.Instance;
  U.AudioCallback = (name) => audio.EmitAudio(name, false);
  U.DamageTextCallback = showDamage;
  const director = root.AddComponent(Engine.PlayableDirector) as Engine.PlayableDirector;
  director.PlayOnAwake = false;
  director.PlayableAsset = timeline;
  U.TimelineBindTo(director, hero, 'Hero');
  U.TimelineBindTo(director, enemy, 'Damage');
  U.TimelineBindTo(director, enemy, 'Enemy');
  U.TimelineBindTo(director, ender, 'End');

  const app = Quorvalin.Game.App.Instance;
  const over = () => {
    app?.UnRegisterTsEventNotify(over);
    console.log('battle over');
    unit.Dispose();
    root.Destroy();
    running = null;
    done?.();
  };
  app?.RegisterTsEventNotify(over);
  director.Play();
  console.log(`battle: ${U.TimelineTrackNameArr(director).join(', ')}`);
  return true;
}
