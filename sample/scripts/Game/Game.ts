// The sample game: the entry module the host starts. Game.Init runs first, then Game.Start.
import { Engine, Quorvalin } from 'host';
import FogOfWar from './FogOfWar';
import Marches from './Marches';
import ServerLink from './ServerLink';
import { showHud } from './Hud';
import WorldMap from './WorldMap';
import { startBattle } from './Battle';

let frames = 0;

/// The player's home on the world map (world x, z): the seat of the first realm, where the map
/// opens. The fog is clear round it, and the server's marches set out from it (server.py --home).
const HOME = new Engine.Vector2(2083, 1219);
/// The wilds round the home that the fog hides until troops pass (x, z, width, depth), a cell wider
/// than the fog's grid on every side: the realms beyond them are known land.
const WILDS = new Engine.Rect(HOME.x - 104, HOME.y - 104, 208, 208);

/// The sound banks that the game loads at its start.
const BANKS = ['UI', 'Battle'];

/// The HUD: an overlay canvas with a button in the top right corner and a name field beside it.
function hud(): Engine.SceneObject {
  const canvas = new Engine.SceneObject('HUD');
  canvas.KeepOnSceneLoad = true;
  canvas.AddComponent(Engine.Canvas);
  canvas.AddComponent(Engine.GraphicRaycaster);
  new Engine.SceneObject('EventSystem').AddComponent(Engine.EventSystem);
  const widget = (name: string, x: number, y: number, w: number, h: number, color: Engine.Color) => {
    const object = new Engine.SceneObject(name);
    object.GetTransform().SetParent(canvas.GetTransform(), false);
    (object.AddComponent(Engine.Image) as Engine.Image).Color = color;
    const rect = object.GetComponent(Engine.RectTransform) as Engine.RectTransform;
    rect.AnchorMin = new Engine.Vector2(1, 1);
    rect.AnchorMax = new Engine.Vector2(1, 1);
    rect.AnchoredPosition = new Engine.Vector2(x, y);
    rect.SizeDelta = new Engine.Vector2(w, h);
    return object;
  };
  const label = (parent: Engine.SceneObject, text: string) => {
    const object = new Engine.SceneObject(`${parent.Name}Label`);
    object.GetTransform().SetParent(parent.GetTransform(), false);
    const rect = object.AddComponent(Engine.RectTransform) as Engine.RectTransform;
    rect.AnchorMin = new Engine.Vector2(0, 0);
    rect.AnchorMax = new Engine.Vector2(1, 1);
    rect.SizeDelta = new Engine.Vector2(0, 0);
    const t = object.AddComponent(Engine.Text) as Engine.Text;
    t.Value = text;
    t.FontSize = 18;
    t.Alignment = Engine.TextAnchor.MiddleCenter;
    t.Color = new Engine.Color(1, 1, 1, 1);
    return t;
  };
  const button = widget('HudButton', -70, -30, 120, 40, new Engine.Color(0.85, 0.35, 0.2, 1));
  label(button, '菜单');
  (button.AddComponent(Engine.Button) as Engine.Button).OnClick.add(() => console.log('HUD button clicked'));
  const field = widget('NameField', -230, -30, 160, 40, new Engine.Color(0.2, 0.25, 0.35, 1));
  const input = field.AddComponent(Engine.InputField) as Engine.InputField;
  input.TextComponent = label(field, '');
  input.OnValueChanged.add((text) => console.log(`name field: ${text}`));
  return canvas;
}

export default class Game {
  static Init(): void {
    console.log('Game.Init');
  }

  static Start(): void {
    // The sound manager lives as long as the process, through restarts, and so do the banks it
    // holds: its listener object is made once, and the banks that this run loads, its teardown
    // unloads, so that the next run loads them afresh (a hot-fix may have brought new ones).
    const audio = Quorvalin.Game.Shared.AudioMgr.Instance;
    if (!Engine.SceneObject.Find('AudioManager')) audio.Init();
    audio.InitBankInfo(`${Engine.Application.DataPath}/res`);
    for (const bank of BANKS) {
      audio.LoadBankAsync(bank, (ok) => console.log(`sound bank ${bank} ${ok ? 'loaded' : 'failed'}`));
    }

    const root = new Engine.SceneObject('Game');
    root.KeepOnSceneLoad = true;
    // Objects kept across scene loads outlive a restart too: the game takes them down with it.
    const kept = [root, hud()];
    const app = Quorvalin.Game.App.Instance;
    if (app) {
      app.TsAppDestroy = () => {
        kept.forEach((object) => object.Destroy());
        BANKS.forEach((bank) => audio.UnloadBank(bank));
      };
    }
    // The UI-automation server, when the settings give it a port (UtilsConf.VelkorPort).
    app?.InitDebugEnv();

    // The world map fills the screen; the battle's camera draws in front of it.
    const map = new WorldMap();
    const eye = new Engine.SceneObject('Scene Camera');
    eye.GetTransform().Position = new Engine.Vector3(0, 0, -10);
    const camera = eye.AddComponent(Engine.Camera) as Engine.Camera;
    camera.Orthographic = true;
    camera.OrthographicSize = 3;
    camera.Depth = 1;
    camera.ClearFlags = Engine.CameraClearFlags.Depth;

    const fog = new FogOfWar(HOME, WILDS, map.camera);
    // A march that arrives fights a short battle there, played in front of the map.
    const marches = new Marches(map.camera, fog, (order) => {
      if (startBattle(new Engine.Vector3(0, -2.3, 0))) console.log(`battle at the end of march ${order.id}`);
    });

    const link = new ServerLink((order) => marches.Order(order));
    root.GetTransform().CallRepeating(() => {
      frames += 1;
      link.Update();
      map.Update();
      marches.Update();
      fog.Update();
      if (frames % 60 === 0) {
        console.log(`frame ${frames}, game time ${Engine.Time.GameTime.toFixed(2)} s`);
        audio.EmitAudio('Play_Click', false);
      }
    }, 0, 0);
    showHud();
    console.log('Game.Start');
  }
}
