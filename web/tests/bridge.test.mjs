// The host-page bridge of a data file, played in the page: its actions call
// the page's functions with their arguments, its expressions read what they
// answered, and its address actions open what the rules let through. The
// test page defines the functions and records what is opened.
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import { writeFileSync } from 'node:fs';
import { join } from 'node:path';
import { before, describe, it } from 'node:test';

import { available, nativeBuild, pageSuite } from './harness.mjs';

const skip = available() ? false : 'needs the web build (make web), the native build and chromium';

const bridge = (name, params = []) => ({ name, kind: 35, oi: 5, params });
// A line that runs when global value 0 is n, and moves it on to n + 1.
const when = (n, actions) => ({
  conditions: [{ name: 'CND_COMPAREGINT_EQ', flags: ['EVFLAGS_ALWAYS'], params: [{ global: 0 }, { value: n }] }],
  actions: [...actions, { name: 'ACT_SETVARGINT', params: [{ global: 0 }, { value: n + 1 }] }],
});
const intResult = [{ name: 'EXP_SCRIPT_GETINTRESULT', kind: 35, oi: 5 }];
const strResult = [{ name: 'EXP_SCRIPT_GETSTRRESULT', kind: 35, oi: 5 }];
const game = {
  header: { frameRate: 50 },
  globalValues: [1, 0],
  extensions: [{ handle: 3, file: 'Hostbridge.mfx' }],
  objects: [{ handle: 5, type: 35, common: { options: [] } }],
  frames: [{ levelObjects: [{ oiHandle: 5 }], events: { lines: [
    when(1, [bridge('ACT_SCRIPT_ADDINTPARAM', [{ value: 7 }]), bridge('ACT_SCRIPT_ADDSTRPARAM', [{ value: 'x' }]),
             bridge('ACT_SCRIPT_CALLFUNCTION', [{ function: 'pageAdd' }])]),
    when(2, [bridge('ACT_SCRIPT_RESETPARAMS'), bridge('ACT_SCRIPT_ADDINTPARAM', [{ value: intResult }]),
             bridge('ACT_SCRIPT_CALLFUNCTION', [{ function: 'pageName' }])]),
    when(3, [bridge('ACT_SCRIPT_RESETPARAMS'), bridge('ACT_SCRIPT_ADDSTRPARAM', [{ value: strResult }]),
             bridge('ACT_SCRIPT_CALLFUNCTION', [{ function: 'pageReport' }])]),
    when(4, [bridge('ACT_OPENURL_NEW', [{ address: 'https://example.com/next' }]),
             bridge('ACT_OPENURL_NEW', [{ address: 'javascript:alert(1)' }]),
             bridge('ACT_OPENURL_TARGET', [{ address: 'level2.html' }, { target: 'games' }])]),
  ] } }],
};

describe('the bridge of a data file in the page', { skip }, () => {
  const suite = pageSuite('qdm-bridge-');
  before(() => {
    writeFileSync(join(suite.tmp, 'bridge.json'), JSON.stringify(game));
    execFileSync(join(nativeBuild, 'tools', 'qdm-build'),
                 [join(suite.tmp, 'bridge.json'), '-o', join(suite.tmp, 'bridge.qdm')]);
  });

  it('calls the page, reads its answers and opens the addresses the rules allow', async () => {
    const context = await suite.browser.newContext();
    await context.addInitScript(() => {
      window.calls = [];
      window.opened = [];
      window.pageAdd = (...a) => { window.calls.push(['pageAdd', ...a]); return 42; };
      window.pageName = (...a) => { window.calls.push(['pageName', ...a]); return 'answer ' + a[0]; };
      window.pageReport = (...a) => { window.calls.push(['pageReport', ...a]); };
      window.open = (address, target, features) => { window.opened.push([address, target, features]); return null; };
    });
    const page = await context.newPage();
    await page.goto(`${suite.server.url}/qdm.html?clock=virtual&data=bridge.qdm`);
    await page.waitForFunction(() => window.opened.length >= 2 || window.Module?.qdmStatus === 'error',
      null, { timeout: 30000 });
    const seen = await page.evaluate(() => ({ calls: window.calls, opened: window.opened, status: Module.qdmStatus }));
    await context.close();
    assert.equal(seen.status, 'playing');
    assert.deepEqual(seen.calls, [['pageAdd', 7, 'x'], ['pageName', 42], ['pageReport', 'answer 42']]);
    assert.deepEqual(seen.opened, [['https://example.com/next', '_blank', 'noopener,noreferrer'],
                                   ['level2.html', 'games', '']]);
  });
});
