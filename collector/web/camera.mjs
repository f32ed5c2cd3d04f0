// Reading bar codes with the camera, where the browser can (BarcodeDetector): the code read
// goes into the field, followed by Enter, as a scanner would type it.

import { $, aviso } from './dom.mjs';

export async function prepararCamera() {
  if (!('BarcodeDetector' in window) || !navigator.mediaDevices) return;
  let detector;
  try { detector = new window.BarcodeDetector(); } catch (e) { return; }
  for (const b of document.querySelectorAll('.camera')) {
    b.hidden = false;
    b.addEventListener('click', () => lerComCamera(detector, $(b.dataset.alvo)));
  }
}

async function lerComCamera(detector, alvo) {
  const video = $('video');
  let fluxo;
  try {
    fluxo = await navigator.mediaDevices.getUserMedia({ video: { facingMode: 'environment' } });
  } catch (e) { aviso('Câmera indisponível.'); return; }
  video.srcObject = fluxo;
  video.hidden = false;
  await video.play();
  const parar = () => { fluxo.getTracks().forEach((t) => t.stop()); video.hidden = true; };
  const tentar = async () => {
    if (video.hidden) return;
    try {
      const achados = await detector.detect(video);
      if (achados.length) {
        parar();
        alvo.value = achados[0].rawValue;
        alvo.focus();
        alvo.dispatchEvent(new KeyboardEvent('keydown', { key: 'Enter', bubbles: true }));
        return;
      }
    } catch (e) { /* next frame */ }
    requestAnimationFrame(tentar);
  };
  video.onclick = parar;
  tentar();
}
