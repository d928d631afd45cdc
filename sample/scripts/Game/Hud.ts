// The HUD and the hero panel, from the UI package Hud.json with its atlas and an icon loaded
// from outside the package.
import { Quorvalin, Toolkit } from 'host';

const Gui = Quorvalin.Framework.GuiMgr;

function miscPath(name: string): string {
  return Quorvalin.Framework.AssetMgr.Instance?.GetMiscResPath(name, { value: false }) ?? name;
}

function openHeroPanel(pkg: Toolkit.UIPackage): void {
  Gui.CreateObjectAsync(pkg, 'HeroPanel', (panel) => {
    if (!panel) return;
    panel.SetXY(170, 100);
    Toolkit.Stage.Instance?.Root?.AddChild(panel);
    panel.GetChild('close')?.onClick?.Add(() => panel.Dispose());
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
