// The HUD and the hero panel, from the UI package Hud.json with its atlas and an icon loaded
// from outside the package.
import { Engine, Quorvalin, Toolkit } from 'host';

const Gui = Quorvalin.Framework.GuiMgr;

function miscPath(name: string): string {
  return Quorvalin.Framework.AssetMgr.Instance?.GetMiscResPath(name, { value: false }) ?? name;
}

// The panel's graph shows the hero's skeleton, waving, cut to the panel like its other widgets.
function showHero(hero: Quorvalin.Framework.Gui.SpineGraph | null): void {
  if (!hero) return;
  let waves = 0;
  hero.onSpineEvent?.Add(() => {
    waves += 1;
    if (waves % 5 === 1) console.log(`the panel's hero waves (${waves})`);
  });
  hero.animationName = 'wave';
  hero.loop = true;
  hero.SupportClip = true;
  hero.scale = new Engine.Vector2(0.5, 0.5);
  hero.url = 'Hero.template';
}

function openHeroPanel(pkg: Toolkit.UIPackage): void {
  Gui.CreateObjectAsync(pkg, 'HeroPanel', (panel) => {
    if (!panel) return;
    panel.SetXY(170, 100);
    Toolkit.Stage.Instance?.Root?.AddChild(panel);
    panel.GetChild('close')?.onClick?.Add(() => panel.Dispose());
    showHero(panel.GetChild('hero') as Quorvalin.Framework.Gui.SpineGraph | null);
    console.log(`hero panel: ${panel.GetChild('title')?.Text}, nickname ${panel.GetChild('nickname')?.Text}`);
  });
}

export function showHud(): void {
  // External icons: the url names a loose file of the game.
  Quorvalin.Framework.Gui.BLoader.TsLoadExternal = (loader) => {
    if (!loader) return;
    Gui.LoadTextureAsync(miscPath(loader.Url)).then(
      (texture) => loader.OnExternalLoadSuccess(new Toolkit.NTexture(texture)),
      (error) => {
        console.log(`icon ${loader.Url}: ${error}`);
        loader.OnExternalLoadFailed();
      },
    );
  };
  Gui.LoadExternalFileAsync(miscPath('Hud.json')).then((bytes) => {
    const pkg = Gui.AddPackage(bytes, '', (name, extension, _type, item) => {
      Gui.LoadTextureAsync(miscPath(name + extension), false).then((texture) => {
        if (item) item.Owner?.SetItemAsset(item, texture);
      });
    });
    if (!pkg) return;
    Gui.CreateObjectAsync(pkg, 'Hud', (hud) => {
      if (!hud) return;
      Toolkit.Stage.Instance?.Root?.AddChild(hud);
      hud.GetChild('heroes')?.onClick?.Add(() => openHeroPanel(pkg));
      console.log('hud shown');
      openHeroPanel(pkg);
    });
  });
}
